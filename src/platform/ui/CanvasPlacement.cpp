#include "platform/ui/CanvasPlacement.h"

#include "platform/ui/Canvas.h"

#include <memory>

namespace zindle::ui {

CanvasPlacement::CanvasPlacement(Engine& engine) : engine_(engine) {
    // In the render phase, where the draw pass places them too: both runs then see the same
    // placement from the next physics step on.
    hook_ = engine_.AddHook(FramePhase::Render,
                            [&engine] { Canvas::ForceUpdateCanvases(engine.GetScene()); });
}

CanvasPlacement::~CanvasPlacement() {
    engine_.RemoveHook(hook_);
}

CanvasPlacement& CanvasPlacement::Install(Engine& engine) {
    if (!engine.HasService<CanvasPlacement>())
        engine.SetService(std::make_unique<CanvasPlacement>(engine));
    return engine.Service<CanvasPlacement>();
}

}  // namespace zindle::ui
