/*
 * Hands UI events to the script function in the matching slot, through one relay that skips empty
 * slots. The setters in the header fill the slots and RemoveEvent empties them together, which
 * copying relies on too. PassEvent works the other way: it sends an event on to other objects
 * under the pointer.
 */
#include "script/GameEventHandles.h"

#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace tovrin {

namespace {

// The event data goes to scripts as the shared object the event system keeps, so a script
// that holds on to it holds a live object. Data that nothing shares (made on a caller's stack)
// would dangle in a script's hands, so the function receives nil instead.
template <class Data>
void Relay(const zindle::lua::ScriptFunction& function, Data& eventData) {
    if (!function) return;
    // An object that no shared_ptr owns locks to null here, and the cast keeps it null, which
    // becomes nil below.
    auto shared = std::static_pointer_cast<Data>(eventData.weak_from_this().lock());
    function.Call(shared ? zindle::lua::ScriptValue::FromShared(std::move(shared))
                         : zindle::lua::ScriptValue());
}

}  // namespace

std::shared_ptr<zindle::Component> GameEventHandles::MakeCopy() const {
    // Copy construction brings the functions along, so the slots must be emptied before the copy
    // is handed out.
    auto copy = std::make_shared<GameEventHandles>(*this);
    copy->RemoveEvent();
    return copy;
}

void GameEventHandles::RemoveEvent() {
    // A new slot must join this list, or copies and destroyed components would keep its function.
    for (ScriptFunction* slot :
         {&onPointerClick, &onPointerDown, &onPointerUp, &onPointerEnter, &onPointerExit, &onSelect,
          &onDeselect, &onBeginDrag, &onDrag, &onEndDrag}) {
        *slot = {};
    }
}

void GameEventHandles::OnPointerClick(PointerEventData& eventData) {
    Relay(onPointerClick, eventData);
}
void GameEventHandles::OnPointerDown(PointerEventData& eventData) {
    Relay(onPointerDown, eventData);
}
void GameEventHandles::OnPointerUp(PointerEventData& eventData) {
    Relay(onPointerUp, eventData);
}
void GameEventHandles::OnPointerEnter(PointerEventData& eventData) {
    Relay(onPointerEnter, eventData);
}
void GameEventHandles::OnPointerExit(PointerEventData& eventData) {
    Relay(onPointerExit, eventData);
}
void GameEventHandles::OnSelect(BaseEventData& eventData) {
    Relay(onSelect, eventData);
}
void GameEventHandles::OnDeselect(BaseEventData& eventData) {
    Relay(onDeselect, eventData);
}
void GameEventHandles::OnBeginDrag(PointerEventData& eventData) {
    Relay(onBeginDrag, eventData);
}
void GameEventHandles::OnDrag(PointerEventData& eventData) {
    Relay(onDrag, eventData);
}
void GameEventHandles::OnEndDrag(PointerEventData& eventData) {
    Relay(onEndDrag, eventData);
}

void GameEventHandles::PassEvent(PointerEventData& eventData, zindle::ui::EventKind kind) {
    auto* events = zindle::ui::EventSystem::current();
    if (!events) return;
    std::vector<zindle::ui::RaycastResult> hits;
    events->RaycastAll(eventData, hits);
    // Only compared, never dereferenced, so handlers run by the loop may do anything to that
    // object.
    const zindle::SceneObject* current = eventData.pointerCurrentRaycast.gameObject.Get();
    for (const auto& hit : hits) {
        // Compares identity alone: with hits A, B, C and B current, A and C get the event, even if
        // one is B's parent.
        if (hit.gameObject.Get() == current) continue;
        zindle::ui::ExecuteEvents::Execute(hit.gameObject, eventData, kind);
    }
}

}  // namespace tovrin
