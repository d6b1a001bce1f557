#pragma once
// The state of the pointer as the UI events see it.

#include "platform/ui/BaseEventData.h"
#include "platform/ui/RaycastResult.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zindle::ui {

/// One pointer's event data. The event system keeps one for the pointer across frames and
/// updates it before each event; handlers read (and may change) its fields. Positions are
/// screen pixels from the bottom left.
class PointerEventData : public BaseEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    int pointerId = -1;
    glm::vec2 position{0.0f};
    /// Movement since the previous frame.
    glm::vec2 delta{0.0f};
    /// Where the current press began.
    glm::vec2 pressPosition{0.0f};
    InputButton button = InputButton::Left;
    /// Presses of the same object less than 0.3 s apart count up; else 1.
    int clickCount = 0;
    /// Unscaled time of the last press, seconds.
    double clickTime = 0.0;
    /// Whether a release on the pressed object now would be a click (no drag began).
    bool eligibleForClick = false;
    bool dragging = false;
    /// Whether a drag waits for the event system's drag threshold.
    bool useDragThreshold = true;

    /// The object that handled the press (pointer down, else the click handler); empty when
    /// the pointer is up.
    Handle<SceneObject> pointerPress;
    /// The previous pointerPress.
    Handle<SceneObject> lastPress;
    /// The object hit when the press began, handler or not.
    Handle<SceneObject> rawPointerPress;
    /// The object the pointer is over (the latest enter).
    Handle<SceneObject> pointerEnter;
    /// The object receiving the drag events of this press.
    Handle<SceneObject> pointerDrag;
    /// The top-most hit this frame and at the press.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The objects the pointer is in (entered and not exited), outermost last.
    std::vector<Handle<SceneObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    /// The camera of the canvas the press (the current hit) was on; null for overlay.
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.Get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.Get(); }
};

}  // namespace zindle::ui
