#pragma once
// Delivering one UI event to the handlers on an object, or on the nearest ancestor that has one.

#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

#include <string_view>

namespace zindle::ui {

class BaseEventData;

/// The kinds of UI events, one per handler interface of EventHandlers.h.
enum class EventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Select,
    Deselect,
};

/// The handler function's name ("OnPointerClick", ...), as logs show it.
std::string_view EventKindName(EventKind kind);

/// A component handles a kind when it implements the kind's interface and is live: a behaviour
/// must be active and enabled, any other component's object active in the hierarchy.
struct ExecuteEvents {
    /// Calls the handler of every component of `target` handling `kind`, in component order
    /// (components added meanwhile wait for the next event). Pointer kinds need `eventData` to
    /// be a PointerEventData (else std::invalid_argument). An exception escaping a handler is
    /// logged and the next handler still runs. Returns whether some handler was called; false
    /// for an absent target.
    static bool Execute(SceneObject* target, BaseEventData& eventData, EventKind kind);
    static bool Execute(const Handle<SceneObject>& target, BaseEventData& eventData,
                        EventKind kind) {
        return Execute(target.Get(), eventData, kind);
    }
    /// Executes on the first of `root` and its ancestors (nearest first) that handles `kind`;
    /// returns that object, or empty when none does.
    static Handle<SceneObject> ExecuteHierarchy(SceneObject* root, BaseEventData& eventData,
                                                EventKind kind);
    /// The first of `root` and its ancestors that handles `kind`, or empty.
    static Handle<SceneObject> GetEventHandler(EventKind kind, SceneObject* root);
    /// Whether some component of `object` handles `kind`.
    static bool CanHandle(const SceneObject& object, EventKind kind);
};

}  // namespace zindle::ui
