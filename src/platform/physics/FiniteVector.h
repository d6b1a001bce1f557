#pragma once
// Physics settings reach Box2D only as finite numbers.

#include <cmath>

#include <glm/vec2.hpp>

namespace zindle {

inline bool IsFinite(glm::vec2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y);
}

}  // namespace zindle
