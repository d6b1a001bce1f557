#pragma once
// A camera: where the world is seen from, and the projections between world, viewport and
// screen that drawing and pointer input share.

#include "platform/base/Color.h"
#include "platform/base/Ray.h"
#include "platform/base/Rect.h"
#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace zindle {

/// A camera looks along its object's local +z axis, with its local +y up; its transform's scale
/// is ignored. Coordinate spaces:
///   world     scene units;
///   viewport  x and y from 0 (bottom left of the camera's rect) to 1 (top right), z the
///             distance in world units in front of the camera along its view direction;
///   screen    pixels from the bottom left corner of the screen (Application's screen size),
///             z as for the viewport.
/// Orthographic cameras (the default) show orthographicSize world units from the view centre
/// to the top edge; perspective ones a vertical field of view in degrees. The aspect follows
/// the camera's pixel rect unless set. Main thread only.
class Camera : public Behaviour {
  public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    Camera();
    ~Camera() override;
    Camera(const Camera& other);

    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool value) { orthographic_ = value; }
    /// Half the view height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }
    /// Vertical field of view in degrees (perspective).
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float distance) { farClipPlane_ = distance; }
    /// Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    /// Bit i set: objects on layer i are drawn. All layers by default.
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    /// The part of the screen drawn into, as fractions of the screen (0, 0, 1, 1 by default).
    const Rect& rect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }

    /// Width over height: the set value, else the pixel rect's.
    float aspect() const;
    /// Fixes the aspect; ResetAspect goes back to following the pixel rect.
    void setAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }
    /// rect() in screen pixels.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }

    /// World to viewport (z: distance along the view direction) and back.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    /// World to screen pixels (z as for the viewport) and back.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    /// The ray through a screen point (z ignored), starting on the near plane.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    /// The view direction (local +z) in world space.
    glm::vec3 Forward() const;

    /// The enabled camera tagged "MainCamera" with the lowest depth, or null.
    static Camera* main();
    /// Every enabled camera on an active object, by increasing depth (ties in creation order).
    static std::vector<Camera*> allCameras();

    std::string TypeName() const override { return "Camera"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    /// Camera-local offsets at distance z for viewport (x, y).
    glm::vec2 HalfExtentAt(float z) const;

    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask_ = -1;
    Rect rect_{0, 0, 1, 1};
    float aspect_ = 0.0f;
};

}  // namespace zindle
