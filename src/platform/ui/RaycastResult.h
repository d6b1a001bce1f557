#pragma once
// One UI graphic under the pointer.

#include "platform/graphics/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zindle::ui {

class Canvas;
class Graphic;

struct RaycastResult {
    /// The graphic's object; empty when nothing was hit.
    Handle<SceneObject> gameObject;
    Handle<Graphic> graphic;
    /// The sorting canvas the graphic is drawn with.
    Handle<Canvas> canvas;
    /// The camera the canvas is seen through; empty for an overlay canvas.
    Handle<Camera> eventCamera;
    /// Depth of the hit in front of the camera along its view, world units (0 for overlay).
    float distance = 0.0f;
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    int sortingOrder = 0;
    /// Place in the drawing order (higher is drawn later, on top).
    int depth = 0;
    /// Place among the results of its ray cast (0 is the top-most).
    int index = 0;

    bool isValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace zindle::ui
