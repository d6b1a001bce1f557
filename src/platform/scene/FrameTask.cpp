#include "platform/scene/FrameTask.h"

#include <memory>

#include "platform/scene/Engine.h"

namespace zindle {

void StartFrameTask(std::function<bool()> step) {
    Engine& engine = Engine::Current();
    std::uint64_t startFrame = engine.GetTime().frameCount();
    auto hook = std::make_shared<Engine::HookId>(0);
    // The engine owns the hook and so the step; removing the hook from inside it is safe
    // because the engine calls a copy.
    *hook = engine.AddHook(FramePhase::Input, [&engine, hook, startFrame, step = std::move(step)] {
        if (engine.GetTime().frameCount() <= startFrame) return;
        if (step()) engine.RemoveHook(*hook);
    });
}

}  // namespace zindle
