#pragma once
// A queue of actions that any thread posts and the main loop runs, once per frame.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/scene/Engine.h"

namespace zindle {

/// Hands work from worker threads to the main thread. Post is safe from any thread; RunPending
/// runs on the main thread, normally from an Input hook of the engine. One dispatcher per engine,
/// created by the code that owns the engine; whoever posts to it (an HttpClient, for instance)
/// must be gone before it is destroyed.
class MainThreadDispatcher {
  public:
    using Action = std::function<void()>;

    /// A dispatcher that runs only when RunPending is called.
    MainThreadDispatcher() = default;
    /// A dispatcher that runs RunPending from an Input hook of `engine` in every frame. The
    /// engine must outlive the dispatcher; destroying the dispatcher removes the hook.
    explicit MainThreadDispatcher(Engine& engine) {
        Engine::HookId hook = engine.AddHook(FramePhase::Input, [this] { RunPending(); });
        detach_ = [&engine, hook] { engine.RemoveHook(hook); };
    }
    /// Removes the hook; actions still queued are dropped unrun (on the calling thread).
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    /// Queues `action` for the next RunPending. Any thread. Empty actions are ignored.
    void Post(Action action);

    /// Runs the actions queued before the call, in posting order; actions they post wait for the
    /// next call. An action that throws is logged as an error and the rest still run. Main thread
    /// only; an action must not destroy the dispatcher. Returns how many actions ran.
    std::size_t RunPending();

    /// Actions waiting for the next RunPending. Any thread.
    std::size_t PendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Action> queue_;
    std::function<void()> detach_;
};

}  // namespace zindle
