#pragma once
// A projectile: physics moves it; it keeps its nose along its velocity, leaves when it flies out
// of the play area, touches a wall ("BulletWall") or a target ("Enemy"), or is spent (it has
// stopped falling or rising for good, or flown for 30 s), and carries the attack value the targets
// read on contact.

#include <cstdint>

#include "platform/physics/PhysicsWorld2D.h"
#include "platform/scene/Behaviour.h"

namespace zindle {
class Rigidbody2D;
}

namespace tovrin {

class Bullet : public zindle::Behaviour {
  public:
    void SetAttack(std::int64_t attack) { attackVal = attack; }
    std::int64_t GetAttack() const { return attackVal; }
    /// Kept for the scripts; the trail is not drawn.
    void SetTrail(bool /*isShow*/) {}

    /// Held for the scripts.
    float m_speed = 0.05f;
    zindle::Handle<zindle::Transform> tail;

    std::string TypeName() const override { return "Bullet"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Start() override;
    void FixedUpdate() override;
    void OnContactBegin(const zindle::ContactInfo& contact) override;

  private:
    /// Leaves at the end of the physics step, so a target handling the same contact can still
    /// read the attack value.
    void Remove();

    zindle::Handle<zindle::Rigidbody2D> rig;
    std::int64_t attackVal = 0;
    /// How long it has flown level (or not at all) in a row.
    float levelSeconds_ = 0.0f;
    float flightSeconds_ = 0.0f;
    /// The physics world's scale, read at Start when the shot has a body.
    float unitsPerMetre_ = zindle::PhysicsWorld2D::kDefaultUnitsPerMetre;
};

}  // namespace tovrin
