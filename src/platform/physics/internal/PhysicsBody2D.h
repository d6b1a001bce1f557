#pragma once
// Internal to the physics files (includes Box2D): the Box2D body of one scene object, with the
// components that shape and drive it, and its synchronisation with the transform.

#include "platform/physics/internal/PhysicsSimulation2D.h"

#include <box2d/box2d.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace zindle {

class BoxCollider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

/// A transform's placement as the plane sees it: the world position and the world images of
/// the local x and y axes (scaled, possibly mirrored), in scene units.
struct PlanarPose {
    glm::vec2 position{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisY{0.0f, 1.0f};

    static PlanarPose Of(const Transform& transform);
    static PlanarPose Of(const glm::mat4& localToWorld);
    /// The body angle in radians: the direction of the local x axis.
    float Angle() const;
    /// The local axes seen from a frame turned by Angle(): (length of x, then y's components
    /// along and across x). Shapes depend on these only.
    glm::vec3 ShapeAxes() const;
    bool operator==(const PlanarPose&) const = default;
    /// Whether every coordinate is a finite number, as Box2D needs.
    bool IsFinite() const;
};

/// One per scene object with an active physics component. Its Box2D body is dynamic or
/// kinematic as the object's Rigidbody2D says, static when there is none. Owned by the world.
class alignas(64) PhysicsBody2D {
  public:
    PhysicsBody2D(PhysicsWorld2D& world, SceneObject& object);
    /// Destroys the Box2D body (after the step, when stepping) unless Forget ran.
    ~PhysicsBody2D();
    PhysicsBody2D(const PhysicsBody2D&) = delete;
    PhysicsBody2D& operator=(const PhysicsBody2D&) = delete;

    PhysicsWorld2D& World() const { return world_; }
    SceneObject& Object() const { return object_; }
    b2Body& Body() const { return *body_; }
    Rigidbody2D* GetRigidbody() const { return rigidbody_; }
    const UnitScale& Scale() const { return world_.Sim().scale; }

    void AttachRigidbody(Rigidbody2D& rigidbody);
    void DetachRigidbody(Rigidbody2D& rigidbody);
    void AttachCollider(BoxCollider2D& collider);
    void DetachCollider(BoxCollider2D& collider);
    /// The collider's shape, trigger flag or material changed.
    void RefreshCollider(BoxCollider2D& collider);
    /// Type, damping, gravity scale, rotation lock and mass from the Rigidbody2D.
    void ApplySettings();
    /// Enabled while a component of it is in the active hierarchy and it is simulated.
    void UpdateEnabled();
    bool Unused() const { return rigidbody_ == nullptr && fixtures_.empty(); }
    /// The Rigidbody2D took a MovePosition or MoveRotation for the next step.
    void MoveRequested() { movePending_ = true; }
    /// Unlinks the components; the Box2D body goes with the Box2D world.
    void Forget();

    /// Teleports the body where code moved the transform since the last synchronisation, and
    /// rebuilds the shapes when the world scale changed.
    void TakeTransform();
    /// Before the step: pending moves, and the pose to compare against afterwards.
    void BeginStep(float seconds);
    /// After the step: undoes the move's velocity, writes a changed placement back.
    void EndStep();

  private:
    struct Fixture {
        BoxCollider2D* collider;
        b2Fixture* fixture;
    };
    Fixture* FindFixture(const BoxCollider2D& collider);
    b2PolygonShape MakeShape(const BoxCollider2D& collider) const;
    /// Places the body with broad-phase boxes fitted to its shapes as they are now.
    void PlaceRefitted(b2Vec2 position, float angle);
    /// Mass from the Rigidbody2D, centre and spread from the shapes.
    void ApplyMass();
    bool Active() const;

    /// The transform's pose at the last synchronisation.
    const PlanarPose& LastPose() const;
    void WarnNotFinite() const;

    // Read in every step, so kept together at the front.
    PhysicsWorld2D& world_;
    b2Body* body_ = nullptr;
    /// The object's transform, which stays the same for the object's life.
    Transform& transform_;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Vec2 positionBefore_{0.0f, 0.0f};
    float angleBefore_ = 0.0f;
    b2Rot rotationBefore_{0.0f};
    bool moving_ = false;       // a MovePosition/MoveRotation is under way
    bool movePending_ = false;  // the Rigidbody2D may hold a move for the next step
    /// Use LastPose(). After a step a root's pose is left to be worked out from lastPlacement_
    /// when it is needed (seldom: a body at rest in its transform needs none).
    mutable bool lastPoseStale_ = false;
    bool forgotten_ = false;
    /// The transform is off the plane (a coordinate not finite), and that has been logged.
    bool notFiniteWarned_ = false;
    /// A root transform's local placement at the last synchronisation. While it stays the same,
    /// so does the pose, which then needs no matrix; a child's pose also depends on its parents.
    struct RootPlacement {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
        bool operator==(const RootPlacement&) const = default;
    };
    static std::optional<RootPlacement> RootPlacementOf(const Transform& transform);
    std::optional<RootPlacement> lastPlacement_;
    /// The transform's WorldMatrixStamp when the last synchronisation read its matrix (0:
    /// none): while the stamp is the same, the transform has not moved since.
    std::uint64_t seenStamp_ = 0;

    SceneObject& object_;
    std::vector<Fixture> fixtures_;
    mutable PlanarPose lastPose_;
    b2Vec2 velocityBeforeMove_{0.0f, 0.0f};
    float angularVelocityBeforeMove_ = 0.0f;
    float gravityScaleBeforeMove_ = 1.0f;
};

}  // namespace zindle
