/*
 * Tracks pointer and selection state for a control through event callbacks. The press handler asks
 * the event system to select the object, but hasSelection_ changes only in OnSelect, OnDeselect
 * and OnDisable, so it follows what the handlers are told. The interactable check gates the
 * selection on a press, while the pointer flags are kept regardless of it.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/CloneMap.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

namespace zindle::ui {

Selectable::Selectable() = default;

Selectable::~Selectable() = default;

// The copy is not pressed, hovered or selected.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_) {}

bool Selectable::IsInteractable() const {
    return interactable_ && IsAttached() && CanvasGroup::GroupsAllowInteraction(GetSceneObject());
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // Skips the request while the system is in the middle of changing its selection.
    if (system == nullptr || system->alreadySelecting()) return;
    system->SetSelectedGameObject(GetSceneObjectHandle());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) {
        EventSystem* system = eventData.eventSystem();
        if (system == nullptr) system = EventSystem::current();
        if (system != nullptr) system->SetSelectedGameObject(GetSceneObjectHandle(), &eventData);
    }
    // Set for a non-interactable control too, so the flag alone does not show that the control may
    // act.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    EventSystem* system = EventSystem::current();
    // Clears the system's selection only if this object still holds it and no change is under way,
    // so another object's selection is left alone.
    if (hasSelection_ && system != nullptr && !system->alreadySelecting() &&
        system->currentSelectedGameObject() == GetSceneObjectHandle())
        system->SetSelectedGameObject({});
    hasSelection_ = false;
}

void Selectable::RemapReferences(const CloneMap& map) {
    targetGraphic_ = map.Remap(targetGraphic_);
}

}  // namespace zindle::ui
