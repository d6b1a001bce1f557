/*
 * Turns pointer and key reports that arrive at any moment into a view that stays fixed for a whole
 * frame. Feeding calls change only fed_, reading calls look only at frame_, and BeginFrame copies
 * the first to the second, then clears the edges it handed over. Install ties that step to the
 * engine's input phase, so a report fed after it shows one latch later.
 */
#include "platform/system/Input.h"

#include "platform/scene/Engine.h"

#include <stdexcept>
#include <string>

namespace zindle {

Input& Input::Install(Engine& engine) {
    // Returning early keeps the hooks single: a second BeginFrame in the same frame would copy
    // edges already cleared, losing presses and releases and zeroing the pointer delta.
    if (engine.HasService<Input>()) return engine.Service<Input>();
    engine.SetService(std::make_unique<Input>());
    Input& input = engine.Service<Input>();
    engine.AddHook(FramePhase::Input, [&input] { input.BeginFrame(); });
    engine.AddHook(FramePhase::Paused, [&input] {
        input.CancelAllPointers();
        input.ReleaseAllKeys();
    });
    return input;
}

Input& Input::Of(const Engine& engine) {
    if (!engine.HasService<Input>())
        throw std::logic_error("the engine has no Input; install it first");
    return engine.Service<Input>();
}

Input& Input::Current() {
    return Of(Engine::Current());
}

std::size_t Input::Index(int button) {
    if (button < 0 || button >= kButtonCount)
        throw std::out_of_range("Input: no mouse button " + std::to_string(button));
    return static_cast<std::size_t>(button);
}

std::size_t Input::Index(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= static_cast<std::size_t>(kKeyCount))
        throw std::out_of_range("Input: no key " + std::to_string(index));
    return index;
}

void Input::PressKey(KeyCode key) {
    Button& state = fed_.keys[Index(key)];
    // Without this return, key repeats would set down again and look like new presses.
    if (state.held) return;
    state.held = true;
    state.down = true;
}

void Input::ReleaseKey(KeyCode key) {
    Button& state = fed_.keys[Index(key)];
    // A release leaves down set, so a quick tap between two latches reads as down and up with held
    // false.
    if (!state.held) return;
    state.held = false;
    state.up = true;
}

void Input::ReleaseAllKeys() {
    for (int key = 0; key < kKeyCount; ++key) ReleaseKey(static_cast<KeyCode>(key));
}

bool Input::anyKey() const {
    for (const Button& key : frame_.keys)
        if (key.held) return true;
    return false;
}

bool Input::anyKeyDown() const {
    for (const Button& key : frame_.keys)
        if (key.down) return true;
    return false;
}

void Input::SetPointerPosition(glm::vec2 position) {
    fed_.position = position;
}

void Input::PressButton(int button) {
    Button& state = fed_.buttons[Index(button)];
    if (state.held) return;
    state.held = true;
    state.down = true;
}

void Input::ReleaseButton(int button) {
    Button& state = fed_.buttons[Index(button)];
    if (!state.held) return;
    state.held = false;
    state.up = true;
    // A press and a plain release after a cancel in one frame end as a plain release.
    state.canceled = false;
}

void Input::CancelAllPointers() {
    for (auto& button : fed_.buttons) {
        // Skipping free buttons keeps a plain release made earlier in the same frame from turning
        // into a cancel.
        if (!button.held) continue;
        button.held = false;
        button.up = true;
        button.canceled = true;
    }
}

void Input::BeginTouch(glm::vec2 position) {
    SetPointerPosition(position);
    PressButton(0);
}

void Input::BeginFrame() {
    // Saved before the copy, which overwrites previousPosition with the fed side's never updated
    // zero. Moving from (10, 10) to (14, 10) thus gives a delta of (4, 0), not (14, 10).
    glm::vec2 previous = frame_.position;
    frame_ = fed_;
    frame_.previousPosition = previous;
    // The fed side keeps what is held; the edges belong to the frame just latched.
    for (auto& button : fed_.buttons) button.down = button.up = button.canceled = false;
    for (auto& key : fed_.keys) key.down = key.up = false;
}

bool Input::GetMouseButton(int button) const {
    return frame_.buttons[Index(button)].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return frame_.buttons[Index(button)].down;
}

bool Input::GetMouseButtonUp(int button) const {
    return frame_.buttons[Index(button)].up;
}

bool Input::GetMouseButtonCanceled(int button) const {
    return frame_.buttons[Index(button)].canceled;
}

int Input::touchCount() const {
    const Button& primary = frame_.buttons[0];
    return primary.held || primary.down || primary.up ? 1 : 0;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
    const Button& primary = frame_.buttons[0];
    Touch touch;
    touch.position = frame_.position;
    // Testing held as well settles frames with both edges: a tap begun and lifted between latches
    // is Ended and never shows Began, while a lift followed by a new press is Began.
    if (primary.down && primary.held) {
        touch.phase = TouchPhase::Began;
    } else if (primary.up && !primary.held) {
        touch.phase = primary.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else {
        touch.phase =
            pointerDelta() != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // A new finger may land far from the last position, so its first frame keeps the zero delta
    // instead of reporting that jump.
    if (touch.phase != TouchPhase::Began) touch.deltaPosition = pointerDelta();
    return touch;
}

bool Input::pointerPresent() const {
    return !touchScreen_ || touchCount() > 0;
}

}  // namespace zindle
