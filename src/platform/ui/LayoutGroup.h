#pragma once
// Base of the components that place their children's rectangles.

#include "platform/scene/Behaviour.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zindle {
class RectTransform;
}

namespace zindle::ui {

/// A layout group places the rectangles of its object's active children (those with a
/// RectTransform and without an enabled LayoutElement that ignores layout) inside its own
/// rectangle minus the padding. It anchors each child to its own top left corner and sets its
/// size and position. Canvas::ForceUpdateCanvases runs every active and enabled group each time
/// (before ray casts and drawing), parents before children. Axis 0 is horizontal, 1 vertical;
/// positions along an axis are measured from the left or top edge.
class LayoutGroup : public Behaviour {
  public:
    const RectOffset& padding() const { return padding_; }
    void setPadding(const RectOffset& padding) { padding_ = padding; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }

    /// Places the children now.
    virtual void SetLayout() = 0;
    /// The size (x, y) this group needs to hold its children with the padding.
    virtual glm::vec2 PreferredSize() const = 0;

    /// The children this group places, in sibling order.
    std::vector<RectTransform*> rectChildren() const;

    /// The size a child asks for along an axis: its LayoutElement's preferred size when set,
    /// else its minimum when set and larger, else its current size.
    static float PreferredChildSize(const RectTransform& child, int axis);
    /// Anchors the child to its parent's top left on the axis and puts its edge at `position`
    /// from the parent's left (top) edge with the given size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

  protected:
    /// List this group for the canvas update (LayoutRegistry); overrides call these.
    void OnEnable() override;
    void OnDisable() override;

    /// Own rectangle's size, or zero without a RectTransform.
    glm::vec2 RectSize() const;
    /// 0, 0.5 or 1: where childAlignment puts content along the axis.
    float GetAlignmentOnAxis(int axis) const;
    /// The padding before the content on the axis (left or top).
    float LeadingPadding(int axis) const;
    float TotalPadding(int axis) const;
    /// Position of content of `requiredSize` (padding excluded) aligned in the rectangle.
    float GetStartOffset(int axis, float requiredSize) const;

  private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace zindle::ui
