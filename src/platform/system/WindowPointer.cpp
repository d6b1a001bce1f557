#include "platform/system/WindowPointer.h"

namespace zindle {

void WindowPointer::Moved(InputEvents& events, glm::vec2 position) {
    events.pointerPosition = position;
    events.pointerKnown = true;
}

void WindowPointer::Pressed(InputEvents& events, glm::vec2 position) {
    Moved(events, position);
    events.pointerHeld = true;
    events.pointerPressed = true;
    stalePolls_ = 0;
}

void WindowPointer::Released(InputEvents& events, glm::vec2 position) {
    Moved(events, position);
    if (events.pointerHeld) {
        events.pointerHeld = false;
        events.pointerReleased = true;
    } else if (RecordStale()) {
        // The press was swallowed and came too quickly for EndOfEvents to see: a click here.
        events.pointerPressed = true;
        events.pointerReleased = true;
    }
    // Otherwise the press was canceled already: its end was delivered then.
    stalePolls_ = 0;
}

void WindowPointer::Lost(InputEvents& events) {
    if (events.pointerHeld) events.pointerCanceled = true;
    events.pointerHeld = false;
}

void WindowPointer::EndOfEvents(InputEvents& events, const SystemPointer& system) {
    if (events.pointerHeld) {
        // A release outside the window reaches it only while the window captures the mouse.
        if (!system.overWindow && !system.buttonDown) {
            events.pointerHeld = false;
            events.pointerReleased = true;
        }
        return;
    }
    if (!system.recordedDown) {
        stalePolls_ = 0;
    } else if (!system.buttonDown) {
        if (stalePolls_ < kStaleAfterPolls) ++stalePolls_;
    } else if (RecordStale() && system.overWindow && events.pointerKnown) {
        // Down for real over the window while the record never let go: the press it dropped.
        events.pointerHeld = true;
        events.pointerPressed = true;
        stalePolls_ = 0;
    }
}

}  // namespace zindle
