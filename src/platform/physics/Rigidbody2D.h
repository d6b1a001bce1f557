#pragma once
// A body that the 2D physics world moves: its object follows the simulation.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <optional>

namespace zindle {

class PhysicsBody2D;

enum class RigidbodyType2D {
    Dynamic,    // moved by forces, gravity and contacts
    Kinematic,  // moved by its velocity or by code only; pushes dynamic bodies, feels nothing
    Static,     // never moves by itself
};

enum class ForceMode2D {
    Force,    // kg·units/s², applied over the next physics step
    Impulse,  // kg·units/s, changes the velocity at once
};

/// The body of its scene object in the engine's PhysicsWorld2D (units: see there). The
/// object's BoxCollider2D components give it its shape; their contacts go to the behaviours of
/// the object (Behaviour::OnContactBegin / OnTriggerBegin), after the step that began them.
/// Contacts need at least one dynamic body: kinematic and static bodies never touch each other.
///
/// The body exists while the component is in the scene's active hierarchy: it is made on the
/// object's first activation, disabled (it neither moves nor touches, and keeps its velocity)
/// while the object is inactive or `simulated` is false, and removed when the component is
/// destroyed. Before each step it takes its transform's world position and rotation about z
/// where code changed them; after the step it writes them back when it moved. On a detached
/// object (a template) it only keeps its settings. Settings may be changed at any time.
class Rigidbody2D : public Component {
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    /// Kinematic rather than dynamic; setting it false makes a kinematic or static body
    /// dynamic.
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool kinematic);
    /// Whether the body takes part in the simulation at all (default true).
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    /// Mass in kg (default 1), whatever the colliders' areas; the colliders only place its
    /// centre and spread. A value that is not a positive finite number is refused with a
    /// warning.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Multiplies the world's gravity for this body (default 1).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear and angular damping per second (defaults 0 and 0.05).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    /// Whether contacts and torques leave the rotation alone (default false).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    /// Velocity in units/s. A static body has none (setting it does nothing).
    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 velocity);
    /// Angular velocity in degrees/s, counter-clockwise; always 0 while the rotation is frozen.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// The body's world position (units) and rotation about z (degrees), as of the last step
    /// or the transform when there is no body yet.
    glm::vec2 position() const;
    float rotation() const;

    /// Pushes a dynamic body at its centre of mass. A force acts over the next physics step
    /// (added within FixedUpdate it acts in that step) and is lost when the body is disabled
    /// meanwhile; an impulse changes the velocity at once. Kinematic and static bodies ignore
    /// both. Without a body yet (never active) an impulse still changes the velocity the body
    /// will start with, while a force is dropped with a warning.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Turns a dynamic body whose rotation is free: a torque (kg·units²/s², counter-clockwise)
    /// acts over the next physics step, an impulse (kg·units²/s) changes the angular velocity
    /// at once. Ignored by kinematic and static bodies and before the body is made.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Whether the body rests out of the simulation until something touches or wakes it. Bodies
    /// never fall asleep by themselves unless the world allows sleeping; Sleep puts one to
    /// sleep at once (its velocities become 0), WakeUp brings it back. Without a body: false,
    /// and both do nothing.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// Moves the body to the world position during the next physics step, sweeping through the
    /// way there so that it meets what lies on it, then restores the velocity it had. A static
    /// body (or one not yet made) is placed there at once instead.
    void MovePosition(glm::vec2 position);
    /// The same for the rotation about z, in degrees.
    void MoveRotation(float degrees);

    std::string TypeName() const override { return "Rigidbody2D"; }
    /// The copy has the same settings and the original's current velocities; it gets a body of
    /// its own when it becomes active.
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
    Rigidbody2D(const Rigidbody2D& other);

  protected:
    void OnActiveInHierarchyChanged(bool active) override;
    void OnComponentDestroyed() override;

  private:
    friend class PhysicsBody2D;

    /// Pushes the settings into the body, when there is one.
    void ApplySettings();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    // The velocities while there is no body; a body starts with them.
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    std::optional<glm::vec2> movePosition_;
    std::optional<float> moveRotation_;

    bool inActiveHierarchy_ = false;
    PhysicsBody2D* body_ = nullptr;
};

}  // namespace zindle
