#pragma once
// Numbers a script hands to the engine: finite, and within the range of the floats the engine
// keeps most of them in. NaN or infinity in a position, a size or a speed would otherwise travel
// on into the physics, the layout and the renderer.

#include <optional>
#include <string>

#include "platform/lua/ScriptValue.h"

namespace zindle::lua {

/// Why `value` cannot reach the engine ("expected a finite number, got nan"), or nothing for a
/// value that can: numbers, and the components of vectors, colours and quaternions, must be
/// finite and no larger than the largest float. Other kinds pass.
std::optional<std::string> NonFiniteProblem(const ScriptValue& value);

/// Whether a script number may reach the engine as a float.
bool IsEngineNumber(double number);

}  // namespace zindle::lua
