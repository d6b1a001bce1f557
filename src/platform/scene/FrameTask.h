#pragma once
// Work that an asynchronous operation does on the main thread in the frames after it began.

#include <functional>

namespace zindle {

/// Calls `step` in the input stage of every frame after the current one (the frame under way,
/// or the last one run when called between frames) until it returns true, so an operation
/// finished by `step` is done before that frame's routines resume. Uses the current engine;
/// throws std::logic_error when none runs. If the engine goes first, `step` is dropped unrun.
/// An exception from `step` is logged and `step` is called again in the next frame.
void StartFrameTask(std::function<bool()> step);

}  // namespace zindle
