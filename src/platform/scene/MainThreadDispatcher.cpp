/*
 * Ties the queue to an engine's Input phase for the dispatcher's lifetime.
 */
#include "platform/scene/MainThreadDispatcher.h"

namespace zindle {

MainThreadDispatcher::MainThreadDispatcher(Engine& engine) {
    Engine::HookId hook = engine.AddHook(FramePhase::Input, [this] { RunPending(); });
    detach_ = [&engine, hook] { engine.RemoveHook(hook); };
}

MainThreadDispatcher::~MainThreadDispatcher() {
    // Empty after default construction, which adds no hook.
    if (detach_) detach_();
}

}  // namespace zindle
