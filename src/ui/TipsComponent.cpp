/*
 * Sets width and height once, at Start, so a later change of the screen's size is not followed.
 */
#include "ui/TipsComponent.h"

#include "platform/scene/RectTransform.h"
#include "platform/system/Screen.h"

namespace tovrin {

void TipsComponent::Start() {
    auto* rect = dynamic_cast<zindle::RectTransform*>(&GetTransform());
    // An object placed by a plain transform has no size to set.
    if (rect == nullptr) return;
    rect->SetSizeWithCurrentAnchors(zindle::RectTransform::Axis::Horizontal,
                                    static_cast<float>(zindle::Screen::width()));
    rect->SetSizeWithCurrentAnchors(zindle::RectTransform::Axis::Vertical,
                                    static_cast<float>(zindle::Screen::height()));
}

}  // namespace tovrin
