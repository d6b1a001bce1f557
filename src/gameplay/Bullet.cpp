#include "gameplay/Bullet.h"

#include <algorithm>
#include <cmath>

#include "core/DefultObjectManager.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Screen.h"

namespace tovrin {

namespace {

/// Below this in both x and y the nose has no usable direction.
constexpr float kDegenerateDirection = 0.1f;
/// A shot whose vertical speed stays below this (metres per second of the simulation) for
/// kLevelSeconds in a row never reaches the bottom wall: it is spent.
constexpr float kLevelSpeed = 0.1f;
constexpr float kLevelSeconds = 5.0f;
/// No shot flies longer: one can fall into a loop that retraces itself (between a wall and a
/// corner, say) and would bounce there for good.
constexpr float kLongestFlight = 30.0f;

}  // namespace

void Bullet::Start() {
    rig = GetComponent<zindle::Rigidbody2D>();
    // One world per engine, its scale fixed when it is installed.
    if (rig) unitsPerMetre_ = zindle::PhysicsWorld2D::Of(zindle::Engine::Current()).UnitsPerMetre();
}

void Bullet::Remove() {
    zindle::Engine::Current().GetScene().Destroy(GetSceneObject());
}

void Bullet::FixedUpdate() {
    auto& transform = GetTransform();
    auto& engine = zindle::Engine::Current();
    flightSeconds_ += static_cast<float>(engine.GetTime().fixedDeltaTime());
    if (flightSeconds_ > kLongestFlight) {
        Remove();
        return;
    }
    if (rig) {
        const glm::vec2 velocity = rig->velocity();
        transform.TurnToward({velocity.x, velocity.y, 0.0f});
        // Shots that knock into each other can slow one down below the bounce threshold of
        // the physics; it then comes to rest against an obstacle, or slides along a level face
        // and leaves it flying level, to and fro between the side walls. Either way it is out
        // of every target's and wall's reach and would stay for good.
        const float vy = velocity.y / unitsPerMetre_;
        levelSeconds_ = std::abs(vy) < kLevelSpeed
                            ? levelSeconds_ + static_cast<float>(engine.GetTime().fixedDeltaTime())
                            : 0.0f;
        if (levelSeconds_ > kLevelSeconds) {
            Remove();
            return;
        }
    }
    const glm::vec3 up = transform.Up();
    if (std::abs(up.x) < kDegenerateDirection && std::abs(up.y) < kDegenerateDirection) {
        Remove();
        return;
    }
    const DefultObjectManager* registry = DefultObjectManager::instance.Peek();
    if (registry == nullptr) return;
    const glm::vec2 screen = zindle::Screen::SizeOf(engine);
    const float w = std::max(screen.x, static_cast<float>(registry->width));
    const float h = std::max(screen.y, static_cast<float>(registry->height));
    const glm::vec3 local = transform.GetLocalPosition();
    if (local.x > w || local.x < -w || local.y > h || local.y < -h) Remove();
}

void Bullet::OnContactBegin(const zindle::ContactInfo& contact) {
    if (!contact.other) return;
    if (contact.other->CompareTag("BulletWall") || contact.other->CompareTag("Enemy")) {
        GetSceneObject().SetActive(false);
        Remove();
    }
}

void Bullet::RemapReferences(const zindle::CloneMap& map) {
    tail = map.Remap(tail);
}

}  // namespace tovrin
