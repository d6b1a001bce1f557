/*
 * Turns Box2D contact callbacks into calls on the behaviours of the two objects involved.
 * BeginContact runs while the world steps and copies what is needed into an entry, with handles in
 * place of pointers, so that an entry can outlive the contact and its colliders. Dispatch runs
 * after the step and delivers each entry twice, once from each side, checking the handles again as
 * handlers may destroy things.
 */
#include "platform/physics/internal/ContactQueue2D.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/PhysicsBody2D.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ContactInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <typeinfo>
#include <vector>

namespace zindle {

namespace {

// Changes the type only; callers scale points and velocities to scene units, while a normal must
// stay a unit vector.
glm::vec2 ToVec(b2Vec2 value) {
    return {value.x, value.y};
}

}  // namespace

void ContactQueue2D::BeginContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    BoxCollider2D* colliderA = ColliderOf(fixtureA);
    BoxCollider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr) return;  // a collider on its way out

    Entry entry;
    // One sensor is enough to make the pair a trigger.
    entry.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    entry.a.collider = Handle<BoxCollider2D>::FromRaw(colliderA);
    entry.a.object = colliderA->GetSceneObjectHandle();
    entry.b.collider = Handle<BoxCollider2D>::FromRaw(colliderB);
    entry.b.object = colliderB->GetSceneObjectHandle();

    const b2Body* bodyA = fixtureA->GetBody();
    const b2Body* bodyB = fixtureB->GetBody();
    // Velocities are read now because the step goes on to change them. These are the velocities of
    // the centres of mass, kept for triggers and for contacts without points.
    b2Vec2 velocityA = bodyA->GetLinearVelocity();
    b2Vec2 velocityB = bodyB->GetLinearVelocity();
    int points = contact->GetManifold()->pointCount;
    if (!entry.trigger && points > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Vec2 point = manifold.points[0];
        // Two points arise when edges lie flat on each other; the middle stands for both, so (1,
        // 0) and (3, 0) give (2, 0). With one point, the second array element holds nothing
        // usable.
        if (points > 1) point = 0.5f * (manifold.points[0] + manifold.points[1]);
        entry.point = ToVec(point) * unitsPerMetre_;
        entry.normal = ToVec(manifold.normal);
        // Takes the local point, which is still in metres, not the scaled entry.point. The result
        // includes the part that comes from the body's spin.
        velocityA = bodyA->GetLinearVelocityFromWorldPoint(point);
        velocityB = bodyB->GetLinearVelocityFromWorldPoint(point);
    }
    entry.a.velocity = ToVec(velocityA) * unitsPerMetre_;
    entry.b.velocity = ToVec(velocityB) * unitsPerMetre_;
    entries_.push_back(std::move(entry));
}

void ContactQueue2D::Dispatch() {
    // Local, so that the handlers may do anything to the world, this queue included.
    std::vector<Entry> batch;
    // The swap leaves entries_ empty, so contacts recorded by a handler's actions collect there
    // for the next call and cannot disturb this loop.
    batch.swap(entries_);
    for (const Entry& entry : batch) {
        Deliver(entry, entry.a, entry.b, entry.normal);
        // The sign flips so that each side gets a normal pointing from itself to the other: if a
        // receives (0, -1), b receives (0, 1).
        Deliver(entry, entry.b, entry.a, -entry.normal);
    }
}

// The casts that fail would cost most of a dispatch otherwise.
std::vector<Handle<Behaviour>> ContactQueue2D::BehavioursOf(const SceneObject& object,
                                                            BoxCollider2D* collider) {
    const Component* transform = &object.GetTransform();
    const Component* rigidbody = nullptr;
    // The collider may have been destroyed since the step; then no rigidbody is singled out and
    // the cast below sorts it out.
    if (collider != nullptr && collider->body_ != nullptr)
        rigidbody = collider->body_->GetRigidbody();
    std::vector<Handle<Behaviour>> found;
    for (const auto& component : object.Components()) {
        const Component* candidate = component.get();
        if (candidate->IsDestroyed() || candidate == transform) continue;
        // The exact type matters: a class derived from BoxCollider2D could also be a behaviour, so
        // it still goes through the cast.
        if (candidate == collider && typeid(*candidate) == typeid(BoxCollider2D)) continue;
        if (candidate == rigidbody && typeid(*candidate) == typeid(Rigidbody2D)) continue;
        if (auto behaviour = KindCast<Behaviour>(component)) found.emplace_back(behaviour);
    }
    return found;
}

void ContactQueue2D::Deliver(const Entry& entry, const Side& self, const Side& other,
                             glm::vec2 normal) {
    if (!self.object || !other.object) return;
    // The list is complete before a handler runs, so handlers may add or remove components freely.
    std::vector<Handle<Behaviour>> behaviours = BehavioursOf(*self.object, self.collider.Get());
    if (behaviours.empty()) return;
    ContactInfo info;
    info.other = other.object;
    info.otherCollider = other.collider;
    info.collider = self.collider;
    info.point = entry.point;
    info.normal = normal;
    // Motion of the other as seen from self: (0, -300) against (100, 0) gives (-100, -300), and
    // the opposite for the other side.
    info.relativeVelocity = other.velocity - self.velocity;
    for (auto& behaviour : behaviours) {
        // An earlier handler may have destroyed either object at once.
        if (!self.object || !other.object) return;
        // A destroyed behaviour is skipped alone; the rest still hear of the contact.
        if (!behaviour) continue;
        if (entry.trigger) {
            behaviour->SendTriggerBegin(info);
        } else {
            behaviour->SendContactBegin(info);
        }
    }
}

}  // namespace zindle
