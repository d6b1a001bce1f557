#pragma once
// Children in one row or one column.

#include "platform/ui/LayoutGroup.h"

namespace zindle::ui {

/// Places the children one after another along the layout axis with `spacing` between them,
/// the block aligned by childAlignment; across, each child is aligned in the padded rectangle.
/// Along an axis:
///   childControl  the group sets the child's size (to its preferred size, see
///                 LayoutGroup::PreferredChildSize; or with
///                 childForceExpand to fill: its share of the room along the layout axis, the
///                 whole padded size across);
///   childForceExpand  the room left along the layout axis is shared out equally among the
///                 children's slots (a child not controlled keeps its size, aligned in its slot).
/// Both are off by default: children keep their sizes and only move.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    /// Places the last child first.
    bool reverseArrangement = false;

    void SetLayout() override;
    glm::vec2 PreferredSize() const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const {
        return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    }
    /// The preferred size when the group controls the axis, else the current size.
    float ChildSize(const RectTransform& child, int axis) const;
    void SetChildrenAlongLayoutAxis(const std::vector<RectTransform*>& children, int axis);
    void SetChildrenAcross(const std::vector<RectTransform*>& children, int axis);

    bool vertical_;
};

}  // namespace zindle::ui
