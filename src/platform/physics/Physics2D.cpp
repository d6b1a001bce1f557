/*
 * Forwards static queries to the physics world of the current engine; PhysicsWorld2D::Of installs
 * one at the default scale if the engine has none yet.
 */
#include "platform/physics/Physics2D.h"

#include "platform/scene/Engine.h"

namespace zindle {

std::optional<RaycastHit2D> Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                               float distance, bool hitTriggers) {
    return PhysicsWorld2D::Of(Engine::Current()).Raycast(origin, direction, distance, hitTriggers);
}

Handle<BoxCollider2D> Physics2D::OverlapPoint(glm::vec2 point, bool hitTriggers) {
    return PhysicsWorld2D::Of(Engine::Current()).OverlapPoint(point, hitTriggers);
}

}  // namespace zindle
