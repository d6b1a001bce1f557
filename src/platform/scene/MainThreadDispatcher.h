#pragma once
// The main thread's hand-over queue, run once per frame from the engine's input phase.

#include <functional>

#include "platform/base/HandOverQueue.h"
#include "platform/scene/Engine.h"

namespace zindle {

/// A HandOverQueue the engine drains in every frame. One dispatcher per engine, created by the
/// code that owns the engine; whoever posts to it (an HttpClient, for instance) must be gone
/// before it is destroyed.
class MainThreadDispatcher : public HandOverQueue {
  public:
    /// A dispatcher that runs only when RunPending is called.
    MainThreadDispatcher() = default;
    /// A dispatcher that runs RunPending from an Input hook of `engine` in every frame. The
    /// engine must outlive the dispatcher; destroying the dispatcher removes the hook.
    explicit MainThreadDispatcher(Engine& engine);
    /// Removes the hook; actions still queued are dropped unrun (on the calling thread).
    ~MainThreadDispatcher();

  private:
    std::function<void()> detach_;
};

}  // namespace zindle
