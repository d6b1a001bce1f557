#pragma once
// The hand-off from the window to input handling: what the window saw of the single pointer (the
// mouse, or a touch, which the window reports as the mouse) since the previous frame. The window
// mode fills it in the Input phase of each frame; the UI's input reads it in the same phase. It
// stays all false in headless runs, where tests drive input directly.

#include "platform/system/KeyCode.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zindle {

struct InputEvents {
    /// Where the pointer last was, in screen pixels from the top-left corner, y downward (the
    /// screen the renderer draws, whatever the window's own size).
    glm::vec2 pointerPosition{0, 0};
    /// Whether the pointer has been seen over the window since it opened.
    bool pointerKnown = false;
    /// Whether the button (or finger) is down now.
    bool pointerHeld = false;
    /// It went down during the frame. Both this and `pointerReleased` hold after a tap shorter
    /// than a frame.
    bool pointerPressed = false;
    /// It went up during the frame. A canceled press has had its end: its late release is not
    /// reported.
    bool pointerReleased = false;
    /// The window lost the focus (or was minimised or hidden) while the pointer was down: the press
    /// is canceled, and `pointerHeld` is false from then on.
    bool pointerCanceled = false;
    /// The window was asked to close; the render system then also calls Engine::RequestQuit.
    bool quitRequested = false;
    /// The keys that went down (true) or up (false) during the frame, in order; repeats of a
    /// held key are left out.
    std::vector<std::pair<KeyCode, bool>> keys;
    /// The window lost the focus, was minimised or hidden: the keys held meanwhile will send no
    /// release.
    bool keysLost = false;

    /// Forgets the events of the previous frame; position and held state carry over.
    void BeginFrame() {
        pointerPressed = false;
        pointerReleased = false;
        pointerCanceled = false;
        quitRequested = false;
        keys.clear();
        keysLost = false;
    }
};

}  // namespace zindle
