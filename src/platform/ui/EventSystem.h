#pragma once
// Turns the pointer into UI events: ray casts the graphics, then sends pointer, drag and
// selection events to the objects hit.

#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

#include <memory>
#include <vector>

namespace zindle {
class Engine;
class Input;
}  // namespace zindle

namespace zindle::ui {

/// An engine service (Install). Once per frame, in the input phase, after the Input latched
/// the frame's pointer state, Process:
///   1. a ray cast at the pointer (RaycastAll); the top-most hit is the object "under the
///      pointer" (none when the pointer is absent);
///   2. a press: deselects the selection unless the object under the pointer (or an ancestor)
///      handles selection; enter/exit as below; pointer down goes to the nearest object that
///      handles it (else the nearest click handler becomes the pressed object); the nearest
///      drag handler becomes the drag target and gets InitializePotentialDrag;
///   3. a release: pointer up to the pressed object; a click to it if the nearest click
///      handler under the pointer is that same object and no drag began; else, after a drag, a
///      drop to the nearest drop handler under the pointer; then end drag to the drag target;
///   3a. a canceled release (Input::CancelAllPointers): pointer up to the pressed object and
///      end drag to the drag target, with no click and no drop;
///   4. enter and exit: moving onto a new object sends exit to the objects left and enter to
///      the objects entered, up to their common ancestor (a touch screen exits all on
///      release);
///   5. while held and moving: once the pointer is pixelDragThreshold pixels from the press,
///      begin drag goes to the drag target (no click follows); every moving frame of a drag
///      sends drag (and, if the pressed object is not the drag target, pointer up to it first).
/// A press and a release in one frame are both handled (press first). Events raised by
/// handlers are delivered at once. Main thread only.
class EventSystem {
  public:
    /// Installs the event system of `engine` (and its Input, first, so that the input state is
    /// latched before the events), or returns the one already installed.
    static EventSystem& Install(Engine& engine);
    /// The current engine's event system, or null when none is installed.
    static EventSystem* current();

    EventSystem(Engine& engine, Input& input);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// Pixels the pointer must move from the press before a drag begins (10 by default).
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void setPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }
    /// Whether Process sends events (on by default).
    bool sendEvents() const { return sendEvents_; }
    void setSendEvents(bool send) { sendEvents_ = send; }

    Handle<SceneObject> currentSelectedGameObject() const { return selected_; }
    /// Sends deselect to the old selection and select to the new one (nothing when it is the
    /// same). `eventData` (optional) is passed to the handlers. Selecting from inside a select
    /// or deselect handler is refused with an error logged.
    void SetSelectedGameObject(const Handle<SceneObject>& object,
                               BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    /// Every graphic under `eventData.position` that can be hit (raycast target, accepted by
    /// the filters), top-most first (see Canvas for the drawing order). Replaces `results`.
    /// Runs Canvas::ForceUpdateCanvases first, so placement and layout are current.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    /// Whether the pointer is over a UI graphic this frame.
    bool IsPointerOverGameObject() const { return pointer_->pointerCurrentRaycast.isValid(); }
    /// The pointer's event data (the same object across frames).
    PointerEventData& pointerEventData() { return *pointer_; }

    /// One frame of input (the installed hook calls it).
    void Process();

  private:
    void ProcessPress(const Handle<SceneObject>& current);
    void ProcessRelease(const Handle<SceneObject>& current);
    void ProcessCancel();
    void ProcessDrag();
    void HandlePointerExitAndEnter(const Handle<SceneObject>& newEnterTarget);
    void DeselectIfSelectionChanged(const Handle<SceneObject>& current);

    Engine& engine_;
    Input& input_;
    std::shared_ptr<PointerEventData> pointer_;
    Handle<SceneObject> selected_;
    int pixelDragThreshold_ = 10;
    bool sendEvents_ = true;
    bool selecting_ = false;
    bool hadPosition_ = false;
};

}  // namespace zindle::ui
