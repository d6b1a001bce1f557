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

/// Below this in both x and y the nose has no usable direction; for the velocity, in metres
/// per second of the simulation.
constexpr float kDegenerateDirection = 0.1f;

}  // namespace

void Bullet::Start() {
    rig = GetComponent<zindle::Rigidbody2D>();
}

void Bullet::Remove() {
    zindle::Engine::Current().GetScene().Destroy(GetSceneObject());
}

void Bullet::FixedUpdate() {
    auto& transform = GetTransform();
    if (rig) {
        const glm::vec2 velocity = rig->velocity();
        transform.TurnToward({velocity.x, velocity.y, 0.0f});
        // Shots that knock into each other can all but stop one of them; below the bounce
        // threshold of the physics it then slides along an obstacle or rests against it, out
        // of every target's and wall's reach, and would stay for good.
        const glm::vec2 sim =
            velocity / zindle::PhysicsWorld2D::Of(zindle::Engine::Current()).UnitsPerMetre();
        const bool crawling =
            std::abs(sim.x) < kDegenerateDirection && std::abs(sim.y) < kDegenerateDirection;
        if (!crawling) {
            flown_ = true;
        } else if (flown_) {
            Remove();
            return;
        }
    }
    const glm::vec3 up = transform.Up();
    if (std::abs(up.x) < kDegenerateDirection && std::abs(up.y) < kDegenerateDirection) {
        Remove();
        return;
    }
    auto registry = DefultObjectManager::getInstance();
    if (!registry) return;
    const float w = static_cast<float>(std::max(zindle::Screen::width(), registry->width));
    const float h = static_cast<float>(std::max(zindle::Screen::height(), registry->height));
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
