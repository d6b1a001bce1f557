#pragma once
// The value types that cross the script boundary by value: scripts see tables with arithmetic
// (prepared by the host's base script), native code sees glm vectors.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zindle::lua {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
/// Red, green, blue, alpha in 0..1 (glm's r/g/b/a accessors name the components).
using Color = glm::vec4;
using Quaternion = glm::quat;

}  // namespace zindle::lua
