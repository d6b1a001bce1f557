#pragma once
// The pointer as the game reads it, one mouse or one finger in screen pixels, and the keys.

#include "platform/system/KeyCode.h"

#include <glm/vec2.hpp>

#include <array>

namespace zindle {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during a frame.
struct Touch {
    int fingerId = 0;
    /// Screen pixels from the bottom left corner.
    glm::vec2 position{0.0f};
    /// Movement since the previous frame, in pixels (zero in the frame it began).
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

/// Pointer state, an engine service (one per engine, see Install). The feeding side (the window,
/// tests) reports what happens between frames: SetPointerPosition, PressButton, ReleaseButton
/// (or the touch shorthands). At the start of the frame's input phase the state is latched:
/// from then until the next frame's input phase the reading side (components, the event
/// system) sees the frame's view: held buttons, the presses and releases that happened since the
/// previous frame, the position and its delta. A press and a release between two frames both
/// show in the one frame.
///
/// Touches mirror the primary button (0): while it is held, or in the frame it was released,
/// touchCount() is 1 and GetTouch(0) describes it, so mouse and finger drive the game alike; a
/// canceled release shows as TouchPhase::Canceled.
/// Screen coordinates have their origin at the bottom left (a window flips its y). Main thread.
class Input {
  public:
    static constexpr int kButtonCount = 3;

    /// Installs the input of `engine` (an engine service with an input-phase hook that latches
    /// the frame's state, and a pause hook that cancels the pointers), or returns the one
    /// already installed.
    static Input& Install(Engine& engine);
    /// The input installed in `engine`; throws std::logic_error when none is.
    static Input& Of(const Engine& engine);
    /// Of(the current engine). Throws std::logic_error when no engine runs.
    static Input& Current();

    // Feeding.
    /// Moves the pointer (screen pixels, origin bottom left).
    void SetPointerPosition(glm::vec2 position);
    /// Button 0 is the primary (left button, finger); 1 right, 2 middle. Pressing a held button
    /// or releasing a free one is ignored. Other numbers throw std::out_of_range.
    void PressButton(int button = 0);
    void ReleaseButton(int button = 0);
    /// Moves the pointer to `position` and presses the primary button.
    void BeginTouch(glm::vec2 position);
    void MoveTouch(glm::vec2 position) { SetPointerPosition(position); }
    void EndTouch() { ReleaseButton(0); }
    /// With a touch screen the pointer exists only while a finger is down (no hovering); a
    /// mouse (the default) is always present.
    void SetTouchScreen(bool touchScreen) { touchScreen_ = touchScreen; }
    /// Lets go of every held button as a cancel: the next frame shows it released (an up) and
    /// canceled, so a press never outlives a lost window focus, an application pause or an
    /// advert taking the screen. The engine calls it when the application pauses; a window
    /// calls it on focus loss. Nothing happens for buttons that are free.
    void CancelAllPointers();
    /// A key went down or up. Pressing a held key or releasing a free one is ignored, as a
    /// window's repeats are.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// Lets go of every held key, for a window losing the focus (whose releases never come) or
    /// an application pause: the next frame shows them up.
    void ReleaseAllKeys();

    // Reading (the latched frame state).
    glm::vec2 mousePosition() const { return frame_.position; }
    /// Movement of the pointer since the previous frame.
    glm::vec2 pointerDelta() const { return frame_.position - frame_.previousPosition; }
    bool GetMouseButton(int button) const;
    /// Whether the button went down (up) since the previous frame.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Whether this frame's release of the button was a cancel (CancelAllPointers).
    bool GetMouseButtonCanceled(int button) const;
    int touchCount() const;
    /// Throws std::out_of_range unless index < touchCount().
    Touch GetTouch(int index) const;
    bool touchSupported() const { return true; }
    bool isTouchScreen() const { return touchScreen_; }
    /// The key is held this frame / went down / went up since the previous frame.
    bool GetKey(KeyCode key) const { return frame_.keys[Index(key)].held; }
    bool GetKeyDown(KeyCode key) const { return frame_.keys[Index(key)].down; }
    bool GetKeyUp(KeyCode key) const { return frame_.keys[Index(key)].up; }
    /// Some key is held / went down since the previous frame.
    bool anyKey() const;
    bool anyKeyDown() const;
    /// Whether the pointer is over the screen this frame: a mouse always, a touch screen while
    /// a finger is down or was lifted this frame.
    bool pointerPresent() const;

    /// Latches the fed state as the frame's view. The input-phase hook calls it; call it
    /// yourself only for an Input not installed in an engine.
    void BeginFrame();

  private:
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
        bool canceled = false;
    };
    struct State {
        glm::vec2 position{0.0f};
        glm::vec2 previousPosition{0.0f};
        std::array<Button, kButtonCount> buttons{};
        std::array<Button, kKeyCount> keys{};
    };
    static std::size_t Index(int button);
    static std::size_t Index(KeyCode key);

    State fed_;
    State frame_;
    bool touchScreen_ = false;
};

}  // namespace zindle
