#pragma once
// Places the scene's canvases every frame, whether or not anything draws.

#include "platform/scene/Engine.h"

namespace zindle::ui {

/// An engine service with a Render-phase hook running Canvas::ForceUpdateCanvases each frame.
/// Without it, root canvases would be placed only by the UI's draw pass and the event system,
/// so a run that draws (a screenshot) and one that does not would put the UI, and everything
/// under it, in different places. The first enabled Canvas installs it.
class CanvasPlacement {
  public:
    explicit CanvasPlacement(Engine& engine);
    ~CanvasPlacement();
    CanvasPlacement(const CanvasPlacement&) = delete;
    CanvasPlacement& operator=(const CanvasPlacement&) = delete;

    /// Made once per engine; later calls return the same one.
    static CanvasPlacement& Install(Engine& engine);

  private:
    Engine& engine_;
    Engine::HookId hook_ = 0;
};

}  // namespace zindle::ui
