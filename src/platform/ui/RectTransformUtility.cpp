/*
 * Converts between screen pixels and UI rectangles by casting a ray. The tests build on each
 * other: the containment test asks for the local point, which asks for the world point, which asks
 * for the ray. A miss at a lower step is passed up as false, and the output point is then left as
 * the caller set it.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/RectTransform.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zindle::ui {

namespace {
/// Overlay elements sit near z = 0; the ray starts far enough before any of them.
constexpr float kOverlayRayStart = -10000.0f;
}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint) {
    if (camera != nullptr) return camera->ScreenPointToRay(screenPoint);
    return Ray({screenPoint, kOverlayRayStart}, {0.0f, 0.0f, 1.0f});
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint,
                                                              const Camera* camera,
                                                              glm::vec3& worldPoint) {
    Ray ray = ScreenPointToRay(camera, screenPoint);
    // The sign of the normal does not matter, as it appears in both dot products and cancels in
    // the division, so a rectangle seen from behind is hit as well.
    glm::vec3 normal = rect.GetRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return false;
    // For an unrotated overlay rectangle at z = 0, facing is -1 and the dot product -10000, so
    // distance is 10000 and the hit lies at z = 0.
    float distance = glm::dot(rect.GetPosition() - ray.origin, normal) / facing;
    if (distance < 0.0f) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint,
                                                              const Camera* camera,
                                                              glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        glm::vec2 screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.GetRect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, glm::vec3 worldPoint) {
    if (camera == nullptr) return glm::vec2(worldPoint);
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

}  // namespace zindle::ui
