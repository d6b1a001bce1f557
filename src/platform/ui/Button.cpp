/*
 * Turns left clicks into listener calls, with Press checking the button's state for clicks and for
 * direct calls alike.
 */
#include "platform/ui/Button.h"

#include "platform/ui/PointerEventData.h"

namespace zindle::ui {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace zindle::ui
