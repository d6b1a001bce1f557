#pragma once
// Forwards the UI event system's pointer, selection and drag events of its object to up to ten
// script functions, one per kind of event.

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"

namespace zindle::ui {
class PointerEventData;
class BaseEventData;
}  // namespace zindle::ui

namespace tovrin {

/// Each receiving operation calls its slot's function with the event data, when present, and
/// does nothing else. Adding replaces a slot's function without releasing the earlier one;
/// RemoveEvent and destruction drop all ten.
class GameEventHandles : public zindle::Behaviour,
                         public zindle::ui::IPointerClickHandler,
                         public zindle::ui::IPointerDownHandler,
                         public zindle::ui::IPointerUpHandler,
                         public zindle::ui::IPointerEnterHandler,
                         public zindle::ui::IPointerExitHandler,
                         public zindle::ui::ISelectHandler,
                         public zindle::ui::IDeselectHandler,
                         public zindle::ui::IBeginDragHandler,
                         public zindle::ui::IDragHandler,
                         public zindle::ui::IEndDragHandler {
  public:
    using ScriptFunction = zindle::lua::ScriptFunction;
    using PointerEventData = zindle::ui::PointerEventData;
    using BaseEventData = zindle::ui::BaseEventData;

    void AddPointerClick(ScriptFunction luaCallback) { onPointerClick = std::move(luaCallback); }
    void AddPointerDown(ScriptFunction luaCallback) { onPointerDown = std::move(luaCallback); }
    void AddPointerUp(ScriptFunction luaCallback) { onPointerUp = std::move(luaCallback); }
    void AddPointerEnter(ScriptFunction luaCallback) { onPointerEnter = std::move(luaCallback); }
    void AddPointerExit(ScriptFunction luaCallback) { onPointerExit = std::move(luaCallback); }
    void AddOnSelect(ScriptFunction luaCallback) { onSelect = std::move(luaCallback); }
    void AddDeselect(ScriptFunction luaCallback) { onDeselect = std::move(luaCallback); }
    void AddBeginDrag(ScriptFunction luaCallback) { onBeginDrag = std::move(luaCallback); }
    void AddDrag(ScriptFunction luaCallback) { onDrag = std::move(luaCallback); }
    void AddEndDrag(ScriptFunction luaCallback) { onEndDrag = std::move(luaCallback); }
    /// Drops all ten functions (the script host reclaims them).
    void RemoveEvent();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    /// Re-sends `eventData` as `kind` to every UI object under the event's position, in the
    /// event system's order, except the object the event currently points at. Nothing without
    /// an event system.
    void PassEvent(PointerEventData& eventData, zindle::ui::EventKind kind);

    std::string TypeName() const override { return "GameEventHandles"; }
    /// A copy holds no function: the scripts give it its own, and its destruction leaves the
    /// original's alone.
    std::shared_ptr<zindle::Component> MakeCopy() const override;

    /// The scripts' own flag; this component never reads or sets it.
    bool IsPressDown = false;
    ScriptFunction onPointerClick;
    ScriptFunction onPointerDown;
    ScriptFunction onPointerUp;
    ScriptFunction onPointerEnter;
    ScriptFunction onPointerExit;
    ScriptFunction onSelect;
    ScriptFunction onDeselect;
    ScriptFunction onBeginDrag;
    ScriptFunction onDrag;
    ScriptFunction onEndDrag;

  protected:
    void OnDestroy() override { RemoveEvent(); }
};

}  // namespace tovrin
