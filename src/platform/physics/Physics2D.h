#pragma once
// Module physics: 2D bodies, colliders, contacts and queries; Box2D only in physics/internal.
// Uses reflect, scene and base.
//
// Queries of the current engine's 2D physics world.

#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/RaycastHit2D.h"

#include <glm/vec2.hpp>

#include <limits>
#include <optional>
#include <vector>

namespace zindle {

/// Shorthands for the queries of PhysicsWorld2D on the current engine's world (made on first
/// use). World units; see PhysicsWorld2D for the rules. Throw std::logic_error when no engine
/// is running.
class Physics2D {
  public:
    Physics2D() = delete;

    static std::optional<RaycastHit2D> Raycast(
        glm::vec2 origin, glm::vec2 direction,
        float distance = std::numeric_limits<float>::infinity(), bool hitTriggers = true);
    static Handle<BoxCollider2D> OverlapPoint(glm::vec2 point, bool hitTriggers = true);
    static std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction,
                                               float distance, const QueryFilter2D& filter);
    static Handle<BoxCollider2D> OverlapPoint(glm::vec2 point, const QueryFilter2D& filter);
    static std::vector<Handle<BoxCollider2D>> OverlapBox(glm::vec2 center, glm::vec2 size,
                                                         float angle,
                                                         const QueryFilter2D& filter = {});
    static std::vector<Handle<BoxCollider2D>> OverlapCircle(glm::vec2 center, float radius,
                                                            const QueryFilter2D& filter = {});
};

}  // namespace zindle
