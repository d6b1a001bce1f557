#pragma once
// What a component answers when the pointer's ray cast asks whether a hit may count.

#include <glm/vec2.hpp>

namespace zindle {
class Camera;
}

namespace zindle::ui {

/// Implemented by components that can refuse pointer hits on their object's graphics and the
/// graphics below it (canvas groups, masks, pointer-transparent markers). A graphic is hit only
/// when every enabled filter on its object and its ancestors, up to its sorting canvas, answers
/// true. `screenPoint` is in screen pixels from the bottom left; `eventCamera` is the canvas's
/// camera, null for an overlay canvas.
class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) = 0;
};

}  // namespace zindle::ui
