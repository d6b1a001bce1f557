#pragma once
// Internal to the physics files (includes Box2D): begun contacts, recorded while the world
// steps and delivered to the behaviours afterwards.

#include "platform/scene/Object.h"

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace zindle {

class Behaviour;
class BoxCollider2D;
class SceneObject;

/// The collider a fixture was made for; null once the collider is on its way out.
inline BoxCollider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<BoxCollider2D*>(fixture->GetUserData().pointer);
}

/// Box2D's contact listener. During the step it only records (no engine code runs inside
/// Box2D's callbacks); Dispatch hands the records to the behaviours of both objects.
class ContactQueue2D final : public b2ContactListener {
  public:
    explicit ContactQueue2D(float unitsPerMetre) : unitsPerMetre_(unitsPerMetre) {}

    void BeginContact(b2Contact* contact) override;

    /// Delivers the records present now, in the order they began; records added meanwhile
    /// wait for the next call.
    void Dispatch();
    std::size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

  private:
    struct Side {
        Handle<SceneObject> object;
        Handle<BoxCollider2D> collider;
        glm::vec2 velocity{0.0f};  // units/s, at the contact point for solid contacts
    };
    struct Entry {
        Side a;
        Side b;
        glm::vec2 point{0.0f};   // world units; zero for triggers
        glm::vec2 normal{0.0f};  // from a to b; zero for triggers
        bool trigger = false;
    };
    /// What object.GetComponents<Behaviour>() gives, found without a cast for the components
    /// known not to be behaviours: the transform, and `collider` (the one in contact) and its
    /// body's Rigidbody2D when they are of exactly those kinds.
    static std::vector<Handle<Behaviour>> BehavioursOf(const SceneObject& object,
                                                       BoxCollider2D* collider);
    /// Delivers one record to the behaviours of `self`'s object.
    static void Deliver(const Entry& entry, const Side& self, const Side& other, glm::vec2 normal);

    float unitsPerMetre_;
    std::vector<Entry> entries_;
};

}  // namespace zindle
