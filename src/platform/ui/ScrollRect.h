#pragma once
// A scroll view: dragging moves its content within its viewport.

#include "platform/base/Rect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

#include <glm/vec2.hpp>

namespace zindle::ui {

/// Moves `content` (a child of the viewport) by the pointer's drag, along the enabled axes.
/// Bounds are compared in the viewport's local space; when the content is smaller than the
/// viewport it counts as the viewport's size (placed by its pivot). Movement types:
///   Unrestricted  content goes anywhere;
///   Elastic       dragging past an edge stretches with growing resistance, and on release
///                 the content springs back within `elasticity` seconds (roughly);
///   Clamped       content never leaves the bounds.
/// With inertia the content keeps moving after a drag with the drag's velocity (UI units per
/// second), slowed to decelerationRate of it per second, stopping below 1 unit per second.
/// LateUpdate runs the spring and the inertia on unscaled time and invokes onValueChanged with
/// normalizedPosition whenever the content or the bounds changed. normalizedPosition is (0, 0)
/// with the content's bottom left at the viewport's bottom left and (1, 1) at the top right;
/// below 0 or above 1 means the content is pulled past an end.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UiEvent<glm::vec2>;

    ScrollRect();
    ~ScrollRect() override;
    ScrollRect(const ScrollRect& other);

    Handle<RectTransform> content;
    /// The visible area; empty: this object's own rectangle.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    ScrollRectEvent& onValueChanged() { return onValueChanged_; }

    /// The content's velocity in UI units per second.
    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    /// Stops the inertial movement (and a running spring).
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void setHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void setVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    /// The viewport in use (viewport, else this object's rectangle).
    RectTransform* viewRect() const;

    // Event handlers; other components may forward a drag here.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    std::string TypeName() const override { return "ScrollRect"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const CloneMap& map) override;

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    /// View and content bounds in the viewport's local space.
    void UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    /// How far the content must move to come back within the bounds after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    bool AxisEnabled(int axis) const { return axis == 0 ? horizontal : vertical; }

    ScrollRectEvent onValueChanged_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartLocalCursor_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
};

}  // namespace zindle::ui
