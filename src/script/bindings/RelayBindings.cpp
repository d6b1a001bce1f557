// The relays of engine moments and UI events to script functions, and the event data they hand
// over ("ZindleEngine.EventSystems": BaseEventData, PointerEventData).

#include "platform/lua/ScriptHost.h"
#include "platform/ui/PointerEventData.h"
#include "script/GameEventHandles.h"
#include "script/LuaMonoComponent.h"
#include "script/LuaUIEvent.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Binds the event data scripts receive. The base class goes on the module first, then the pointer
// class that names it as its base, so a pointer event also answers to used, Use and
// selectedObject. Neither class gets a constructor here, so scripts work on instances handed to
// them and cannot build their own.
void RegisterEventData(ScriptHost& host) {
    using zindle::ui::BaseEventData;
    using zindle::ui::PointerEventData;
    // used and selectedObject are read-only to scripts: assigning used is not offered, and the
    // bound way to act on it is to call Use().
    host.Module(zindle::lua::kEventSystemsModule)
        .Class<BaseEventData>("BaseEventData")
        .ReadOnly("used", &BaseEventData::used)
        .Method("Use", &BaseEventData::Use)
        .ReadOnly("selectedObject", &BaseEventData::selectedObject);
    // Unlike the base fields, these are bound with Property, so a script can write them as well as
    // read them, and a write changes the native event object itself.
    host.Module(zindle::lua::kEventSystemsModule)
        .Class<PointerEventData>("PointerEventData")
        .Base<BaseEventData>()
        .Property("pointerId", &PointerEventData::pointerId)
        .Property("position", &PointerEventData::position)
        .Property("delta", &PointerEventData::delta)
        .Property("pressPosition", &PointerEventData::pressPosition)
        .Property("clickCount", &PointerEventData::clickCount)
        .Property("dragging", &PointerEventData::dragging)
        .Property("pointerPress", &PointerEventData::pointerPress)
        .Property("rawPointerPress", &PointerEventData::rawPointerPress)
        .Property("pointerEnter", &PointerEventData::pointerEnter)
        .Property("pointerDrag", &PointerEventData::pointerDrag)
        .Method("IsPointerMoving", &PointerEventData::IsPointerMoving);
}

// The quoted names are what scripts write, so renaming a C++ member is harmless while its string
// stays the same. The set is not fully regular: selection is added with AddOnSelect but
// deselection with AddDeselect.
void RegisterGameEventHandles(ScriptHost& host) {
    using G = GameEventHandles;
    // Names here differ by case alone: OnPointerClick is the method that takes an event,
    // onPointerClick the field beside it. Lua names are case-sensitive, so both can live on one
    // class, and a change of case would make one hide the other.
    host.Module(zindle::lua::kGlobalModule)
        .Class<G>("GameEventHandles")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("AddPointerClick", &G::AddPointerClick)
        .Method("AddPointerDown", &G::AddPointerDown)
        .Method("AddPointerUp", &G::AddPointerUp)
        .Method("AddPointerEnter", &G::AddPointerEnter)
        .Method("AddPointerExit", &G::AddPointerExit)
        .Method("AddOnSelect", &G::AddOnSelect)
        .Method("AddDeselect", &G::AddDeselect)
        .Method("AddBeginDrag", &G::AddBeginDrag)
        .Method("AddDrag", &G::AddDrag)
        .Method("AddEndDrag", &G::AddEndDrag)
        .Method("RemoveEvent", &G::RemoveEvent)
        .Method("OnPointerClick", &G::OnPointerClick)
        .Method("OnPointerDown", &G::OnPointerDown)
        .Method("OnPointerUp", &G::OnPointerUp)
        .Method("OnPointerEnter", &G::OnPointerEnter)
        .Method("OnPointerExit", &G::OnPointerExit)
        .Method("OnSelect", &G::OnSelect)
        .Method("OnDeselect", &G::OnDeselect)
        .Method("OnBeginDrag", &G::OnBeginDrag)
        .Method("OnDrag", &G::OnDrag)
        .Method("OnEndDrag", &G::OnEndDrag)
        .Property("IsPressDown", &G::IsPressDown)
        .Property("onPointerClick", &G::onPointerClick)
        .Property("onPointerDown", &G::onPointerDown)
        .Property("onPointerUp", &G::onPointerUp)
        .Property("onPointerEnter", &G::onPointerEnter)
        .Property("onPointerExit", &G::onPointerExit)
        .Property("onSelect", &G::onSelect)
        .Property("onDeselect", &G::onDeselect)
        .Property("onBeginDrag", &G::onBeginDrag)
        .Property("onDrag", &G::onDrag)
        .Property("onEndDrag", &G::onEndDrag);
}

// Scripts can reach the click function in two ways, through AddClick and RemoveClick or directly
// through the writable field.
void RegisterLuaUIEvent(ScriptHost& host) {
    // The field's script name follows the spelling of the C++ member, and scripts must use exactly
    // that spelling.
    host.Module(zindle::lua::kGlobalModule)
        .Class<LuaUIEvent>("LuaUIEvent")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("AddClick", &LuaUIEvent::AddClick)
        .Method("RemoveClick", &LuaUIEvent::RemoveClick)
        .Property("onClickFuc", &LuaUIEvent::onClickFuc);
}

// SetLuaCallback is the single member bound beyond what Behaviour gives.
void RegisterLuaMonoComponent(ScriptHost& host) {
    host.Module(zindle::lua::kGlobalModule)
        .Class<LuaMonoComponent>("LuaMonoComponent")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetLuaCallback", &LuaMonoComponent::SetLuaCallback);
}

}  // namespace tovrin::bindings
