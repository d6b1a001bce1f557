#pragma once
// Between screen points and UI rectangles, through a canvas's camera or none.

#include "platform/base/Ray.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zindle {
class Camera;
class RectTransform;
}  // namespace zindle

namespace zindle::ui {

/// Screen points are pixels from the bottom left. `camera` is the canvas's event camera; null
/// stands for an overlay canvas, whose world units are screen pixels.
struct RectTransformUtility {
    /// The ray through a screen point: the camera's, or for none a ray along +z through
    /// (x, y) starting well in front of every overlay element.
    static Ray ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint);
    /// Where the ray through the screen point meets the rectangle's plane, in world space.
    /// False when the ray is parallel to the plane or meets it behind its start.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    /// The same point in the rectangle's local space (pivot at the origin), x and y.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    /// Whether the screen point falls inside the rectangle (its border included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera);
    /// A world point in screen pixels (for none: its x and y).
    static glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 worldPoint);
};

}  // namespace zindle::ui
