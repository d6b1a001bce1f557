/*
 * Finds the components on an object that implement the interface for an event kind, by asking
 * their runtime type, and calls them one after another. ExecuteHierarchy lets GetEventHandler
 * climb from the root to the nearest object that CanHandle accepts, then hands that object to
 * Execute. Execute filters the components again through Handles and IsLive and calls Deliver
 * inside SafeCall. Nothing is remembered between events. The switches over EventKind must stay in
 * step, so a new kind needs a case in Handles, Deliver and EventKindName.
 */
#include "platform/ui/ExecuteEvents.h"

#include "platform/base/SafeCall.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

#include <stdexcept>
#include <string>

namespace zindle::ui {

namespace {

// The destroyed and attached tests come first because the last line goes through the component's
// scene object. A Behaviour is asked for its own enabled state as well; for other components the
// activity of the object decides.
bool IsLive(const Component& component) {
    if (component.IsDestroyed() || !component.IsAttached()) return false;
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&component))
        return behaviour->IsActiveAndEnabled();
    return component.GetSceneObject().IsActiveInHierarchy();
}

// The interface need not be related to Component: the dynamic_cast goes sideways through the
// complete object, so one component can implement several handler interfaces.
template <class Handler>
bool Implements(Component& component) {
    return dynamic_cast<Handler*>(&component) != nullptr;
}

// Looks at the type alone; whether the component is live is a separate question that callers put
// to IsLive.
bool Handles(Component& component, EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
            return Implements<IPointerEnterHandler>(component);
        case EventKind::PointerExit:
            return Implements<IPointerExitHandler>(component);
        case EventKind::PointerDown:
            return Implements<IPointerDownHandler>(component);
        case EventKind::PointerUp:
            return Implements<IPointerUpHandler>(component);
        case EventKind::PointerClick:
            return Implements<IPointerClickHandler>(component);
        case EventKind::InitializePotentialDrag:
            return Implements<IInitializePotentialDragHandler>(component);
        case EventKind::BeginDrag:
            return Implements<IBeginDragHandler>(component);
        case EventKind::Drag:
            return Implements<IDragHandler>(component);
        case EventKind::EndDrag:
            return Implements<IEndDragHandler>(component);
        case EventKind::Drop:
            return Implements<IDropHandler>(component);
        case EventKind::Select:
            return Implements<ISelectHandler>(component);
        case EventKind::Deselect:
            return Implements<IDeselectHandler>(component);
    }
    // Reached only for a value outside the enumerators, which then counts as handled by nobody.
    return false;
}

// The returned reference is the caller's own event object, so what one handler changes in it is
// seen by the handlers after it.
PointerEventData& AsPointer(BaseEventData& data, EventKind kind) {
    auto* pointer = dynamic_cast<PointerEventData*>(&data);
    if (pointer == nullptr)
        throw std::invalid_argument(std::string(EventKindName(kind)) + " needs pointer event data");
    return *pointer;
}

/// Calls the kind's handler function of a component known to handle it.
void Deliver(Component& component, BaseEventData& data, EventKind kind) {
    // The reference form of dynamic_cast throws std::bad_cast on a mismatch, so Handles must have
    // returned true for the same component and kind.
    switch (kind) {
        case EventKind::PointerEnter:
            return dynamic_cast<IPointerEnterHandler&>(component).OnPointerEnter(
                AsPointer(data, kind));
        case EventKind::PointerExit:
            return dynamic_cast<IPointerExitHandler&>(component).OnPointerExit(
                AsPointer(data, kind));
        case EventKind::PointerDown:
            return dynamic_cast<IPointerDownHandler&>(component).OnPointerDown(
                AsPointer(data, kind));
        case EventKind::PointerUp:
            return dynamic_cast<IPointerUpHandler&>(component).OnPointerUp(AsPointer(data, kind));
        case EventKind::PointerClick:
            return dynamic_cast<IPointerClickHandler&>(component).OnPointerClick(
                AsPointer(data, kind));
        case EventKind::InitializePotentialDrag:
            return dynamic_cast<IInitializePotentialDragHandler&>(component)
                .OnInitializePotentialDrag(AsPointer(data, kind));
        case EventKind::BeginDrag:
            return dynamic_cast<IBeginDragHandler&>(component).OnBeginDrag(AsPointer(data, kind));
        case EventKind::Drag:
            return dynamic_cast<IDragHandler&>(component).OnDrag(AsPointer(data, kind));
        case EventKind::EndDrag:
            return dynamic_cast<IEndDragHandler&>(component).OnEndDrag(AsPointer(data, kind));
        case EventKind::Drop:
            return dynamic_cast<IDropHandler&>(component).OnDrop(AsPointer(data, kind));
        // The two selection kinds take the base event data as it is and need no pointer data.
        case EventKind::Select:
            return dynamic_cast<ISelectHandler&>(component).OnSelect(data);
        case EventKind::Deselect:
            return dynamic_cast<IDeselectHandler&>(component).OnDeselect(data);
    }
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run. The names also label
// the SafeCall in Execute and the exception text in AsPointer.
std::string_view EventKindName(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
            return "OnPointerEnter";
        case EventKind::PointerExit:
            return "OnPointerExit";
        case EventKind::PointerDown:
            return "OnPointerDown";
        case EventKind::PointerUp:
            return "OnPointerUp";
        case EventKind::PointerClick:
            return "OnPointerClick";
        case EventKind::InitializePotentialDrag:
            return "OnInitializePotentialDrag";
        case EventKind::BeginDrag:
            return "OnBeginDrag";
        case EventKind::Drag:
            return "OnDrag";
        case EventKind::EndDrag:
            return "OnEndDrag";
        case EventKind::Drop:
            return "OnDrop";
        case EventKind::Select:
            return "OnSelect";
        case EventKind::Deselect:
            return "OnDeselect";
    }
    return "event";
}

bool ExecuteEvents::CanHandle(const SceneObject& object, EventKind kind) {
    if (object.IsDestroyed()) return false;
    // A component that implements the interface but is disabled does not count, so GetEventHandler
    // passes over its object and looks further up.
    for (auto& component : object.Components())
        if (Handles(*component, kind) && IsLive(*component)) return true;
    return false;
}

bool ExecuteEvents::Execute(SceneObject* target, BaseEventData& eventData, EventKind kind) {
    if (target == nullptr || target->IsDestroyed()) return false;
    // Checked before the loop so that wrong data throws to the caller. The same exception thrown
    // from Deliver would end in SafeCall. The check also runs when no component handles the kind.
    if (kind != EventKind::Select && kind != EventKind::Deselect) AsPointer(eventData, kind);
    auto components = target->Components();  // a handler may add or remove components
    bool handled = false;
    for (auto& component : components) {
        // Liveness is tested right before each call, so a handler that destroys or disables a
        // later component keeps it from receiving this event.
        if (!Handles(*component, kind) || !IsLive(*component)) continue;
        // Set before the call, so a handler that throws still counts as having been called.
        handled = true;
        SafeCall(component.get(), EventKindName(kind),
                 [&] { Deliver(*component, eventData, kind); });
    }
    return handled;
}

Handle<SceneObject> ExecuteEvents::GetEventHandler(EventKind kind, SceneObject* root) {
    if (root == nullptr || root->IsDestroyed()) return {};
    // The root itself is tried first. If a label without a click handler sits inside a button with
    // one, a search from the label returns the button.
    for (const Transform* node = &root->GetTransform(); node != nullptr; node = node->ParentPtr()) {
        SceneObject& object = node->GetSceneObject();
        if (CanHandle(object, kind)) return object.Self();
    }
    return {};
}

Handle<SceneObject> ExecuteEvents::ExecuteHierarchy(SceneObject* root, BaseEventData& eventData,
                                                    EventKind kind) {
    Handle<SceneObject> handler = GetEventHandler(kind, root);
    // The target is fixed before any handler runs, and the event does not climb further after it.
    // When nothing is found Execute is not reached, so unsuitable event data raises no exception
    // in that case.
    if (handler) Execute(handler.Get(), eventData, kind);
    return handler;
}

}  // namespace zindle::ui
