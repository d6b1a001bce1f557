/*
 * Lines children up along one axis and aligns them on the other, with a single implementation for
 * rows and columns that works on axis index 0 or 1. SetLayout fixes the order of the children,
 * then handles the layout axis and the cross axis in two independent passes. ChildSize supplies
 * the sizes for both passes and for PreferredSize, so measuring and placing agree on them.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/scene/RectTransform.h"

#include <algorithm>

namespace zindle::ui {

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    return Controls(axis) ? PreferredChildSize(child, axis) : child.GetRect().size()[axis];
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = rectChildren();
    // Reverses the local list only.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    int along = vertical_ ? 1 : 0;
    SetChildrenAlongLayoutAxis(children, along);
    SetChildrenAcross(children, 1 - along);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongLayoutAxis(
    const std::vector<RectTransform*>& children, int axis) {
    // Also protects the subtraction below, since size() - 1 on an unsigned zero would wrap around.
    if (children.empty()) return;
    std::vector<float> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        sizes.push_back(ChildSize(*child, axis));
        total += sizes.back();
    }
    float room = RectSize()[axis] - TotalPadding(axis);
    float extra = 0.0f;
    float position = GetStartOffset(axis, total);
    // Room 300, sizes 50 and 100 and spacing 10 give a total of 160, so each slot grows by 70 to
    // 120 and 170. Children that already exceed the room are not shrunk.
    if (Expands(axis) && total < room) {
        extra = (room - total) / static_cast<float>(children.size());
        // The enlarged slots fill the room exactly, so nothing is left for the block's alignment
        // to shift.
        position = LeadingPadding(axis);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        float slot = sizes[i] + extra;
        if (Controls(axis)) {
            SetChildAlongAxis(*children[i], axis, position, slot);
        } else {
            // A child of 50 in a slot of 120 moves by 35 at alignment 0.5; without extra room the
            // shift is 0.
            float inSlot = (slot - sizes[i]) * GetAlignmentOnAxis(axis);
            SetChildAlongAxis(*children[i], axis, position + inSlot, sizes[i]);
        }
        position += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAcross(const std::vector<RectTransform*>& children,
                                                        int axis) {
    float room = RectSize()[axis] - TotalPadding(axis);
    for (RectTransform* child : children) {
        float size = ChildSize(*child, axis);
        // Expanding without control changes nothing across the layout axis.
        if (Controls(axis) && Expands(axis)) size = room;
        // A child larger than the room makes the difference negative and sticks out according to
        // the alignment: room 100, size 140 and 0.5 give -20.
        float position = LeadingPadding(axis) + (room - size) * GetAlignmentOnAxis(axis);
        SetChildAlongAxis(*child, axis, position, size);
    }
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = rectChildren();
    int along = vertical_ ? 1 : 0;
    glm::vec2 size{TotalPadding(0), TotalPadding(1)};
    // Sizes add up along the layout axis, while across it the largest child decides. Force-expand
    // plays no part here.
    if (!children.empty()) size[along] += spacing * static_cast<float>(children.size() - 1);
    float across = 0.0f;
    for (RectTransform* child : children) {
        size[along] += ChildSize(*child, along);
        across = std::max(across, ChildSize(*child, 1 - along));
    }
    size[1 - along] += across;
    return size;
}

}  // namespace zindle::ui
