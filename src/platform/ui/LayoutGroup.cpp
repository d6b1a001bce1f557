/*
 * Holds what concrete layout groups share: choosing the children to place, asking each for its
 * size, and turning a position and size into anchors. A group's SetLayout can combine these with
 * the padding and alignment helpers to find where its content starts. Enabling and disabling a
 * group keeps it listed in the LayoutRegistry, from which LayoutRebuilder runs it.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRegistry.h"

namespace zindle::ui {

namespace {

// A disabled element counts as absent, so neither its sizes nor its ignoreLayout flag has an
// effect.
const LayoutElement* ElementOf(const RectTransform& child) {
    auto element = child.GetSceneObject().GetComponent<LayoutElement>();
    return element && element->IsEnabled() ? element.Get() : nullptr;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> children;
    const Transform& self = GetTransform();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&self.GetChild(i));
        if (child == nullptr || child->GetSceneObject().IsDestroyed() ||
            !child->GetSceneObject().activeSelf())
            continue;
        const LayoutElement* element = ElementOf(*child);
        if (element != nullptr && element->ignoreLayout) continue;
        children.push_back(child);
    }
    return children;
}

float LayoutGroup::PreferredChildSize(const RectTransform& child, int axis) {
    float size = child.GetRect().size()[axis];
    if (const LayoutElement* element = ElementOf(child)) {
        float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        float minimum = axis == 0 ? element->minWidth : element->minHeight;
        // Zero counts as set. The minimum is applied last and wins: preferred 80 with minimum 100
        // gives 100.
        if (preferred >= 0.0f) size = preferred;
        if (minimum >= 0.0f && minimum > size) size = minimum;
    }
    return size;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    glm::vec2 anchorMin = child.anchorMin();
    glm::vec2 anchorMax = child.anchorMax();
    glm::vec2 sizeDelta = child.sizeDelta();
    glm::vec2 anchored = child.anchoredPosition();
    // Vertical positions are measured down from the top while anchored y grows upwards, hence the
    // anchor at 1 and the negated offset. At position 10, size 100 and pivot 0.5, x becomes 60 and
    // y becomes -60. The other axis is written back as it was read.
    float edge = axis == 0 ? 0.0f : 1.0f;
    anchorMin[axis] = anchorMax[axis] = edge;
    sizeDelta[axis] = size;
    anchored[axis] =
        axis == 0 ? position + size * child.pivot().x : -position - size * (1.0f - child.pivot().y);
    child.setAnchorMin(anchorMin);
    child.setAnchorMax(anchorMax);
    child.setSizeDelta(sizeDelta);
    child.setAnchoredPosition(anchored);
}

void LayoutGroup::OnEnable() {
    // A group on a detached object has no registry and is not listed.
    if (LayoutRegistry* registry = LayoutRegistry::Of(*this)) registry->Add(*this);
}

void LayoutGroup::OnDisable() {
    if (LayoutRegistry* registry = LayoutRegistry::Of(*this)) registry->Remove(*this);
}

glm::vec2 LayoutGroup::RectSize() const {
    auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    return rect != nullptr ? rect->GetRect().size() : glm::vec2(0.0f);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on TextAnchor numbering its values row by row from the upper left, three to a row: 5
    // is column 2, row 1, giving 1 across and 0.5 down.
    int value = static_cast<int>(childAlignment_);
    return (axis == 0 ? value % 3 : value / 3) * 0.5f;
}

float LayoutGroup::LeadingPadding(int axis) const {
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top);
}

float LayoutGroup::TotalPadding(int axis) const {
    return static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
}

float LayoutGroup::GetStartOffset(int axis, float requiredSize) const {
    // A rectangle 300 wide with padding 10 on both sides and content of 100 has a surplus of 180,
    // so centred content starts at 10 + 90 = 100. Content that is too large makes the surplus
    // negative and, unless aligned to the leading edge, starts before the padding.
    float surplus = RectSize()[axis] - (requiredSize + TotalPadding(axis));
    return LeadingPadding(axis) + surplus * GetAlignmentOnAxis(axis);
}

}  // namespace zindle::ui
