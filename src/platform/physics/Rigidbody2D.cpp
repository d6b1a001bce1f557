/*
 * Holds one component's body settings and passes them on to Box2D through the PhysicsBody2D that
 * body_ points to. A setter checks its value, stores it, then pushes it to the body if there is
 * one, so values given before the first activation wait in the fields. Reads of motion go the
 * other way: with a body they come from the simulation, without one from the stored velocities or
 * the transform. Lengths are converted between scene units and metres, and angles between degrees
 * and radians, at each crossing into Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/base/Log.h"
#include "platform/physics/FiniteVector.h"
#include "platform/physics/internal/PhysicsBody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <string>

namespace zindle {

namespace {

// Box2D works in radians: multiplying by this gives degrees and dividing goes back, so 90 degrees
// / 57.29578 is about 1.5708 rad.
constexpr float kDegreesPerRadian = 57.2957795130823f;

/// Settings reach Box2D only as finite numbers; anything else is refused with a warning.
bool Accept(const Rigidbody2D& self, const char* what, bool ok) {
    if (!ok) {
        std::string where = self.IsAttached() ? " on \"" + self.GetName() + "\"" : "";
        Log::Warning(std::string("Rigidbody2D") + where + ": refused " + what +
                     "; the setting keeps its value");
    }
    return ok;
}

}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() = default;

// The velocities are read through the accessors because the stored fields go stale while the
// original has a body. body_, the hierarchy flag and pending moves keep their defaults; copying
// body_ would leave two components steering one body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType_(other.bodyType_),
      simulated_(other.simulated_),
      mass_(other.mass_),
      gravityScale_(other.gravityScale_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

// The first activation attaches to the object's body; later changes in either direction only
// re-evaluate whether it is enabled. An object that goes inactive without ever having had a body
// needs nothing.
void Rigidbody2D::OnActiveInHierarchyChanged(bool active) {
    inActiveHierarchy_ = active;
    if (active && body_ == nullptr) {
        SceneObject& object = GetSceneObject();
        PhysicsWorld2D::Of(object.GetScene()->GetEngine()).BodyFor(object).AttachRigidbody(*this);
    } else if (body_ != nullptr) {
        body_->UpdateEnabled();
    }
}

void Rigidbody2D::OnComponentDestroyed() {
    if (body_ == nullptr) return;
    PhysicsBody2D& body = *body_;
    // Detach must come first: the world drops a body only when no component uses it, and this one
    // would still count. The release may destroy the body, so nothing may touch it afterwards.
    body.DetachRigidbody(*this);
    body.World().ReleaseIfUnused(body);
}

void Rigidbody2D::ApplySettings() {
    if (body_ != nullptr) body_->ApplySettings();
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    ApplySettings();
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
    setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    // Only the enabled state depends on this flag, so the other settings are not pushed again.
    if (body_ != nullptr) body_->UpdateEnabled();
}

void Rigidbody2D::setMass(float mass) {
    // NaN fails the comparison with 0 and infinity fails isfinite. mass_ therefore stays above
    // zero, which the division in AddForce relies on.
    if (!Accept(*this, "a mass that is not a positive number", mass > 0 && std::isfinite(mass)))
        return;
    mass_ = mass;
    ApplySettings();
}

void Rigidbody2D::setGravityScale(float scale) {
    if (!Accept(*this, "a gravity scale that is not a number", std::isfinite(scale))) return;
    gravityScale_ = scale;
    ApplySettings();
}

void Rigidbody2D::setDrag(float drag) {
    // Zero is accepted and means no damping.
    if (!Accept(*this, "a negative drag", drag >= 0 && std::isfinite(drag))) return;
    drag_ = drag;
    ApplySettings();
}

void Rigidbody2D::setAngularDrag(float drag) {
    if (!Accept(*this, "a negative angular drag", drag >= 0 && std::isfinite(drag))) return;
    angularDrag_ = drag;
    ApplySettings();
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    ApplySettings();
}

glm::vec2 Rigidbody2D::velocity() const {
    if (body_ == nullptr) return velocity_;
    // At 100 units per metre, a simulated 2 m/s reads as 200 units/s.
    return body_->Scale().ToScene(body_->Body().GetLinearVelocity());
}

void Rigidbody2D::setVelocity(glm::vec2 velocity) {
    if (!Accept(*this, "a velocity that is not a number", IsFinite(velocity))) return;
    velocity_ = velocity;
    if (body_ != nullptr) body_->Body().SetLinearVelocity(body_->Scale().ToSim(velocity));
}

float Rigidbody2D::angularVelocity() const {
    if (body_ == nullptr) return angularVelocity_;
    return body_->Body().GetAngularVelocity() * kDegreesPerRadian;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!Accept(*this, "an angular velocity that is not a number", std::isfinite(degreesPerSecond)))
        return;
    // Box2D would still turn a body with a locked rotation by a velocity given outright.
    if (freezeRotation_) degreesPerSecond = 0.0f;
    angularVelocity_ = degreesPerSecond;
    // 180 degrees/s reaches Box2D as about 3.1416 rad/s.
    if (body_ != nullptr) body_->Body().SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

glm::vec2 Rigidbody2D::position() const {
    if (body_ != nullptr) return body_->Scale().ToScene(body_->Body().GetPosition());
    glm::vec3 at = GetTransform().GetPosition();
    return {at.x, at.y};
}

float Rigidbody2D::rotation() const {
    if (body_ != nullptr) return body_->Body().GetAngle() * kDegreesPerRadian;
    return GetTransform().GetEulerZ();
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!Accept(*this, "a force that is not a number", IsFinite(force))) return;
    // Tested before the missing body, so a kinematic or static body ignores the push without a
    // warning.
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (body_ == nullptr) {
        if (mode == ForceMode2D::Impulse) {
            // An impulse changes velocity by impulse / mass: (300, 0) on a mass of 2 adds (150, 0)
            // units/s. Both sides are in scene units, so no conversion is needed. A force has no
            // such immediate effect to store, as it needs a step's duration.
            velocity_ += force / mass_;
        } else {
            std::string where = IsAttached() ? " on \"" + GetName() + "\"" : "";
            Log::Warning("Rigidbody2D" + where +
                         ": a force needs a body in the scene's active hierarchy; dropped");
        }
        return;
    }
    // Force and impulse are linear in length, so one scaling serves both: 200 kg·units/s² at 100
    // units per metre is 2 N. The true passed below wakes a sleeping body; Box2D would otherwise
    // discard the push.
    b2Vec2 push = body_->Scale().ToSim(force);
    if (mode == ForceMode2D::Impulse) {
        body_->Body().ApplyLinearImpulseToCenter(push, true);
    } else {
        body_->Body().ApplyForceToCenter(push, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Accept(*this, "a torque that is not a number", std::isfinite(torque))) return;
    // Unlike AddForce, this drops an impulse silently when there is no body: turning it into
    // angular velocity takes the rotational inertia, which mass_ alone does not give.
    if (bodyType_ != RigidbodyType2D::Dynamic || freezeRotation_ || body_ == nullptr) return;
    // Torques scale with the square of the length unit (kg·units²/s² against kg·m²/s²).
    const float upm = body_->Scale().unitsPerMetre;
    // At 100 units per metre a torque of 20000 becomes 20000 / 10000 = 2 N·m.
    const float twist = torque / (upm * upm);
    if (mode == ForceMode2D::Impulse) {
        body_->Body().ApplyAngularImpulse(twist, true);
    } else {
        body_->Body().ApplyTorque(twist, true);
    }
}

bool Rigidbody2D::IsSleeping() const {
    return body_ != nullptr && !body_->Body().IsAwake();
}

void Rigidbody2D::Sleep() {
    // Box2D also clears forces and torques still waiting for the next step.
    if (body_ != nullptr) body_->Body().SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_ != nullptr) body_->Body().SetAwake(true);
}

void Rigidbody2D::MovePosition(glm::vec2 position) {
    if (!Accept(*this, "a position that is not a number", IsFinite(position))) return;
    if (body_ == nullptr || bodyType_ == RigidbodyType2D::Static) {
        Transform& transform = GetTransform();
        // Only x and y belong to the physics; the transform's own z is kept, so that the object's
        // depth does not change.
        transform.SetPosition({position.x, position.y, transform.GetPosition().z});
        return;
    }
    // Only recorded here, then announced to the body. A second request made before this one is
    // used replaces it.
    movePosition_ = position;
    body_->MoveRequested();
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Accept(*this, "a rotation that is not a number", std::isfinite(degrees))) return;
    if (body_ == nullptr || bodyType_ == RigidbodyType2D::Static) {
        GetTransform().SetEulerZ(degrees);
        return;
    }
    // Held apart from movePosition_, so a move and a turn can be pending together without
    // overwriting each other.
    moveRotation_ = degrees;
    body_->MoveRequested();
}

}  // namespace zindle
