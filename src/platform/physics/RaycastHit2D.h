#pragma once
// What a 2D ray cast found.

#include "platform/scene/Object.h"

#include <glm/vec2.hpp>

namespace zindle {

class BoxCollider2D;
class SceneObject;

/// The first collider on a ray. Transient: keep the handles, not the struct.
struct RaycastHit2D {
    Handle<BoxCollider2D> collider;
    /// The collider's object.
    Handle<SceneObject> object;
    /// Where the ray meets the collider's surface, in world units, and the surface normal there.
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    /// Distance from the ray's origin, in world units.
    float distance = 0.0f;
};

}  // namespace zindle
