#pragma once
// Hands the window's pointer events to the UI's Input, so the event system sees real clicks.

namespace zindle {
class Engine;
class Input;
struct InputEvents;
}  // namespace zindle

namespace zindle::ui {

/// Adds an Input-phase hook that copies the RenderSystem's InputEvents of the frame (pointer
/// position, flipped to y upward; presses, releases and cancels of the primary button) into the
/// engine's Input, then installs the Input and the EventSystem after it, so the state fed this
/// frame is latched and handled this frame. Call it after RenderSystem::Install*; when the Input
/// was already installed the events show one frame later. Frames with no pointer seen feed nothing.
/// Throws std::logic_error when no RenderSystem is installed.
void InstallWindowInput(Engine& engine);

/// One frame's hand-over: `events` (y downward) into `input` (y upward on a screen
/// `screenHeight` pixels tall), primary button only. Nothing while the pointer was never seen.
void FeedWindowInput(const InputEvents& events, Input& input, float screenHeight);

}  // namespace zindle::ui
