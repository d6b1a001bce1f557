/*
 * Converts points between world, viewport and screen space, casts rays through them and finds the
 * active cameras. Viewport space is the hub: the world side goes through the transform and
 * HalfExtentAt, the screen side through pixelRect, and the world-screen pair chains the two.
 * Nothing is cached, so each call sees the current transform, rect and screen size.
 */
#include "platform/graphics/Camera.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Screen.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace zindle {

Camera::Camera() = default;

Camera::~Camera() = default;

Camera::Camera(const Camera& other) = default;

float Camera::aspect() const {
    // Zero or less means unset, which is how ResetAspect goes back to the pixel rect.
    if (aspect_ > 0.0f) return aspect_;
    Rect pixels = pixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::pixelRect() const {
    glm::vec2 screen = Screen::size();
    return {rect_.x * screen.x, rect_.y * screen.y, rect_.width * screen.x,
            rect_.height * screen.y};
}

glm::vec3 Camera::Forward() const {
    return GetTransform().GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec2 Camera::HalfExtentAt(float z) const {
    // Perspective extents grow with z: 60 degrees at z = 10 gives a half height of about 5.77.
    // Behind the camera they turn negative.
    float halfHeight =
        orthographic_ ? orthographicSize_ : z * std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& transform = GetTransform();
    // Undoes position, then rotation; scale is left out, matching ViewportToWorldPoint.
    glm::vec3 local = glm::inverse(transform.GetRotation()) * (world - transform.GetPosition());
    glm::vec2 half = HalfExtentAt(local.z);
    // A perspective point in the camera's own plane has no projection; keep it finite.
    if (half.x == 0.0f || half.y == 0.0f) half = {1e-6f, 1e-6f};
    // With half.y = 5, a local y of 2.5 gives 0.75. A perspective point behind the camera comes
    // out mirrored, so check that z is positive.
    return {(local.x / half.x + 1.0f) * 0.5f, (local.y / half.y + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    glm::vec2 half = HalfExtentAt(viewport.z);
    glm::vec3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y,
                    viewport.z};
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
            viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    Rect pixels = pixelRect();
    // An empty rect divides by 1, keeping the result finite.
    float w = pixels.width != 0.0f ? pixels.width : 1.0f;
    float h = pixels.height != 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane_});
    // Orthographic rays are all parallel; perspective ones fan out from the camera's position. A
    // perspective near plane of 0 leaves no direction, and Ray then falls back to +z.
    if (orthographic_) return Ray(nearPoint, Forward());
    return Ray(nearPoint, nearPoint - GetTransform().GetPosition());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    if (!Engine::HasCurrent()) return cameras;
    for (auto& camera : Engine::Current().GetScene().FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera.Get());
    // Stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

Camera* Camera::main() {
    // The list is sorted by depth, so the first match is the lowest.
    for (Camera* camera : allCameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

}  // namespace zindle
