#pragma once
// The window's primary pointer, kept from the window system's events: what a frame's InputEvents
// say about presses, releases and cancels. No window system here; the window's event pump feeds
// it what it read, so the rules can be driven from tests.

#include <glm/vec2.hpp>

#include "platform/system/InputEvents.h"

namespace zindle {

/// What the window system says about the real pointer after a frame's events were read.
struct SystemPointer {
    /// The pointer is over the window (the window has the mouse focus).
    bool overWindow = false;
    /// The real primary button, asked of the system itself.
    bool buttonDown = false;
    /// The button as the window system's own event record has it: it stays down when the window
    /// disappeared under a held button, since no release reached it.
    bool recordedDown = false;
};

/// Turns the window's pointer events into InputEvents, so that a press gets exactly one end: a
/// release (inside or outside the window) or a cancel when the window loses the focus, is
/// minimised or hidden. It also makes up for a press the window system swallows: after a window
/// vanished under a held button, its record says the button is still down and it drops the next
/// real press as a repeat, delivering only the release.
/// Positions are screen pixels from the top left (the caller maps window points). Main thread.
class WindowPointer {
  public:
    /// The pointer moved to `position`.
    void Moved(InputEvents& events, glm::vec2 position);
    /// The primary button went down or up at `position`.
    void Pressed(InputEvents& events, glm::vec2 position);
    void Released(InputEvents& events, glm::vec2 position);
    /// The window lost the focus or was minimised or hidden: a held press is canceled.
    void Lost(InputEvents& events);
    /// After a frame's events: ends a press whose release happened outside the window and never
    /// came, and reports a press the window system swallowed.
    void EndOfEvents(InputEvents& events, const SystemPointer& system);

  private:
    /// Polls in a row that found the button recorded down but really up while no press is held.
    /// One may be a release still on its way; two mean the record is stale.
    int stalePolls_ = 0;
    static constexpr int kStaleAfterPolls = 2;
    bool RecordStale() const { return stalePolls_ >= kStaleAfterPolls; }
};

}  // namespace zindle
