#pragma once
// A rectangle that gives its object's body a shape, solid or a trigger.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace zindle {

class PhysicsBody2D;
class Rigidbody2D;

/// A box in the object's local space: `size` and `offset` are local units, so the object's
/// world scale (and a mirrored placement) applies to them. It belongs to the body of its own
/// object: the Rigidbody2D there, or, when the object has none, a static body of the object's
/// own that follows the transform wherever code moves it. A collider does not join a body on a
/// parent object.
///
/// Contacts. When two colliders begin to touch (at least one of them on a dynamic body), every
/// behaviour of both objects gets, after the physics step, OnContactBegin, or OnTriggerBegin
/// when either collider is a trigger; a ContactInfo names the other object and both colliders.
/// Triggers report overlaps and never push; a trigger overlaps by its box alone, while a solid
/// box carries the simulation's contact skin (1 cm, 1 unit at the default scale) around it. Events
/// are delivered in the order the contacts began; an event whose two objects are not both alive
/// (destroyed by an earlier handler) is skipped, while an object merely deactivated by a handler is
/// still named as the other (its own behaviours, inactive now, hear no more). Destroy from a
/// handler takes effect at the end of the step.
///
/// Changes to any field take effect at once, on a live body too; a live contact stays begun
/// across a resize.
class BoxCollider2D : public Component {
  public:
    BoxCollider2D();
    ~BoxCollider2D() override;

    /// Sizes and offsets the simulation can take: every coordinate within ±kMaxExtent units,
    /// and the offset's within kMaxOffsetPerSide times the box's larger side (at least 1 unit).
    /// A box far off its body's origin for its size drowns its turning inertia in rounding,
    /// which the simulation cannot recover from.
    static constexpr float kMaxExtent = 100000.0f;
    static constexpr float kMaxOffsetPerSide = 100.0f;
    /// What is wrong with the pair, or empty when the simulation can take it.
    static std::string RangeProblem(glm::vec2 size, glm::vec2 offset);

    /// Width and height in local units (default 100 × 100). Negative values count by their
    /// magnitude; a box thinner than 1 cm of the simulation (1 unit at the default scale) is
    /// simulated that thick. Values out of range (see RangeProblem) are refused with a warning,
    /// as are values that are not numbers.
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);
    /// Centre of the box in local units (default (0, 0)).
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Restitution, 0 (default: no bounce) to 1 (keeps its speed), clamped to that range; of
    /// two colliders in contact the larger counts. Bounces need an approach speed of at least 1 m/s
    /// (100 units/s at the default scale); slower contacts stay.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    /// Friction coefficient, at least 0 (default 0.4); two colliders combine theirs as the
    /// geometric mean.
    float friction() const { return friction_; }
    void setFriction(float friction);

    /// A disabled collider takes no part in the simulation, as if it were removed: its contacts
    /// end, queries pass it by and its body's mass ignores it (default true).
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    /// The box's centre in world units, from the transform.
    glm::vec2 WorldCenter() const;
    /// The Rigidbody2D the collider belongs to, or empty for a static collider of its own.
    Handle<Rigidbody2D> attachedRigidbody() const;

    std::string TypeName() const override { return "BoxCollider2D"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
    /// Copies the fields; the copy joins a body when it becomes active.
    BoxCollider2D(const BoxCollider2D& other);

  protected:
    void OnActiveInHierarchyChanged(bool active) override;
    void OnComponentDestroyed() override;

  private:
    friend class ContactQueue2D;
    friend class PhysicsBody2D;

    /// Rebuilds the shape or material on the live body.
    void Refresh();
    /// Joins the body of its object while active in the hierarchy and enabled; leaves it when
    /// disabled.
    void Attach();
    void Detach();

    glm::vec2 size_{100.0f, 100.0f};
    glm::vec2 offset_{0.0f, 0.0f};
    bool isTrigger_ = false;
    float bounciness_ = 0.0f;
    float friction_ = 0.4f;
    bool enabled_ = true;

    bool inActiveHierarchy_ = false;
    PhysicsBody2D* body_ = nullptr;
};

}  // namespace zindle
