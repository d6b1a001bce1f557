/*
 * Makes an area accept a dragged card's picture. OnEnable records the resting colour, entering
 * with a picture in hand highlights the area, and both leaving and dropping restore it. A drop
 * then shows the dragged picture on the receiving image.
 */
#include "ui/CPlayedCardOnDrop.h"

#include <charconv>

#include "platform/base/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/ui/PointerEventData.h"

namespace tovrin {

namespace {

/// The picture of the dragged object's image, or null.
std::shared_ptr<zindle::Sprite> DraggedPicture(const zindle::ui::PointerEventData& eventData) {
    // No drag in progress means no picture, so a plain hover neither highlights an area nor fills
    // it.
    if (!eventData.pointerDrag) return nullptr;
    auto image = eventData.pointerDrag->GetComponent<zindle::ui::Image>();
    return image ? image->activeSprite() : nullptr;
}

}  // namespace

void CPlayedCardOnDrop::OnEnable() {
    if (containerImage) normalColor = containerImage->color();
}

void CPlayedCardOnDrop::Start() {
    const auto parent = GetTransform().GetParent();
    const std::string name = parent ? parent->GetSceneObject().GetName() : std::string();
    int index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a number: "12" gives 12, while "12a" stops before its end and is
    // refused, as are an empty name and a value too large for int. drapAreaIndex then keeps its
    // earlier value.
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) {
        // The index is read by nothing; a misnamed parent is worth a line, not a failure.
        zindle::Log::Warning("CPlayedCardOnDrop \"" + GetName() + "\": parent name \"" + name +
                             "\" is not an area number");
        return;
    }
    drapAreaIndex = index;
}

void CPlayedCardOnDrop::OnPointerEnter(zindle::ui::PointerEventData& eventData) {
    if (containerImage && DraggedPicture(eventData)) containerImage->setColor(highlightColor);
}

void CPlayedCardOnDrop::OnPointerExit(zindle::ui::PointerEventData& /*eventData*/) {
    if (containerImage) containerImage->setColor(normalColor);
}

void CPlayedCardOnDrop::OnDrop(zindle::ui::PointerEventData& eventData) {
    // Restored even when the drop brings no picture, without relying on an exit event to follow.
    if (containerImage) containerImage->setColor(normalColor);
    auto picture = DraggedPicture(eventData);
    if (picture && receivingImage) receivingImage->setOverrideSprite(std::move(picture));
}

void CPlayedCardOnDrop::RemapReferences(const zindle::CloneMap& map) {
    containerImage = map.Remap(containerImage);
    receivingImage = map.Remap(receivingImage);
}

}  // namespace tovrin
