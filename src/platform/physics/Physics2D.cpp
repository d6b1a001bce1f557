/*
 * Forwards each static query to the physics world of the engine that Engine::Current() returns.
 * PhysicsWorld2D::Of installs a world with the default scale when the engine has none, so a mere
 * query can fix the scale: a later Install with another one throws. A custom scale therefore has
 * to be installed before the first query.
 */
#include "platform/physics/Physics2D.h"

#include "platform/scene/Engine.h"

namespace zindle {

// The bool overloads see every layer from 0 to 31; only the filter overloads can narrow that.
std::optional<RaycastHit2D> Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                               float distance, bool hitTriggers) {
    return PhysicsWorld2D::Of(Engine::Current()).Raycast(origin, direction, distance, hitTriggers);
}

Handle<BoxCollider2D> Physics2D::OverlapPoint(glm::vec2 point, bool hitTriggers) {
    return PhysicsWorld2D::Of(Engine::Current()).OverlapPoint(point, hitTriggers);
}

std::optional<RaycastHit2D> Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                               float distance, const QueryFilter2D& filter) {
    return PhysicsWorld2D::Of(Engine::Current()).Raycast(origin, direction, distance, filter);
}

Handle<BoxCollider2D> Physics2D::OverlapPoint(glm::vec2 point, const QueryFilter2D& filter) {
    return PhysicsWorld2D::Of(Engine::Current()).OverlapPoint(point, filter);
}

std::vector<Handle<BoxCollider2D>> Physics2D::OverlapBox(glm::vec2 center, glm::vec2 size,
                                                         float angle, const QueryFilter2D& filter) {
    return PhysicsWorld2D::Of(Engine::Current()).OverlapBox(center, size, angle, filter);
}

std::vector<Handle<BoxCollider2D>> Physics2D::OverlapCircle(glm::vec2 center, float radius,
                                                            const QueryFilter2D& filter) {
    return PhysicsWorld2D::Of(Engine::Current()).OverlapCircle(center, radius, filter);
}

}  // namespace zindle
