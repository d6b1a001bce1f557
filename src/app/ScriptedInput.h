#pragma once
// Pointer events read from a small text file, fed to the engine's input at given frames, so a
// headless run can press, drag and click like a player. The format is in the README.

#include <glm/vec2.hpp>

#include "platform/system/KeyCode.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zindle {
class Engine;
}

namespace tovrin::app {

/// An input file that cannot be read or does not follow the format; the message names the file,
/// the line and the problem.
class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One scripted pointer event.
struct PointerStep {
    /// The pointer's events, and a key going down or up (`key`).
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    /// The frame of the run (the first frame is 1) in which the UI sees the event.
    int frame = 1;
    Kind kind = Kind::Move;
    /// Design coordinates (1080 x 1920, origin bottom left, y up); an up may leave it out and
    /// lifts where the pointer is.
    std::optional<glm::vec2> position;
    zindle::KeyCode key = zindle::KeyCode::Escape;
};

/// Parses the text of an input file; `source` names it in messages. Frames must not decrease,
/// a down must be lifted before the next down, and an up needs a pointer that is down. Throws
/// InputScriptError.
std::vector<PointerStep> ParseInputScript(std::string_view text, const std::string& source);
/// Reads and parses the file at `path`. Throws InputScriptError.
std::vector<PointerStep> LoadInputScript(const std::string& path);

/// Plugs the steps into `engine`'s input phase and installs the UI event system after them, so
/// the events of frame N are seen by the event system in frame N, counted from the first frame
/// after this call. Each event is logged as it is fed. Design coordinates are scaled to the
/// application's screen size. Throws std::logic_error when the engine's input is already
/// installed (its frame latch would run before the steps).
void InstallScriptedInput(zindle::Engine& engine, std::vector<PointerStep> steps);

}  // namespace tovrin::app
