/*
 * Resizes a rectangle to the preferred size of the layout group beside it, and keeps the fitter
 * listed in the layout registry while it is enabled.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRegistry.h"

namespace zindle::ui {

void ContentSizeFitter::SetLayout() {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    auto group = GetComponent<LayoutGroup>();
    if (rect == nullptr || !group || !group->IsEnabled()) return;
    // Read once, before either axis changes, so setting the width cannot alter the height applied
    // below.
    glm::vec2 preferred = group->PreferredSize();
    if (horizontalFit != FitMode::Unconstrained)
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit != FitMode::Unconstrained)
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

void ContentSizeFitter::OnEnable() {
    // Without a registry the fitter is simply not listed.
    if (LayoutRegistry* registry = LayoutRegistry::Of(*this)) registry->Add(*this);
}

void ContentSizeFitter::OnDisable() {
    if (LayoutRegistry* registry = LayoutRegistry::Of(*this)) registry->Remove(*this);
}

}  // namespace zindle::ui
