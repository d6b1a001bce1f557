#pragma once
// A half-line in world space, as cameras cast them through screen points.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace zindle {

struct Ray {
    glm::vec3 origin{0.0f};
    /// Unit length.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    /// Normalises `dir`; a zero direction becomes +z.
    Ray(glm::vec3 from, glm::vec3 dir) : origin(from) {
        float length = glm::length(dir);
        direction = length > 0.0f ? dir / length : glm::vec3(0.0f, 0.0f, 1.0f);
    }

    /// The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace zindle
