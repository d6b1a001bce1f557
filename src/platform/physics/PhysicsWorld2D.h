#pragma once
// The engine's one 2D physics world: bodies and colliders of the scene, stepped in the engine's
// physics steps, with begun contacts handed to the behaviours after each step.

#include "platform/physics/RaycastHit2D.h"
#include "platform/scene/Object.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class b2Shape;
struct b2Transform;

namespace zindle {

/// Which colliders a query sees: those whose objects are on a layer of `layerMask` (bit n for
/// layer n; -1, the default, for every layer), triggers included unless `hitTriggers` is false.
struct QueryFilter2D {
    int layerMask = -1;
    bool hitTriggers = true;
};

class BoxCollider2D;
class ContactQueue2D;
class Engine;
class PhysicsBody2D;
class Rigidbody2D;
class SceneObject;

/// Owns the physics world of one engine; an engine service (Engine::Service<PhysicsWorld2D>).
///
/// Units. Everything this world and its components take or give is in scene units (the world
/// units of transforms): positions, sizes and offsets in units, velocities in units/s,
/// accelerations (gravity) in units/s², forces in kg·units/s², impulses in kg·units/s, angles in
/// degrees (counter-clockwise), angular velocities in degrees/s, masses in kg. Internally
/// `UnitsPerMetre()` scene units make one metre of the simulation (default 100, so a
/// 1080-unit-wide screen is 10.8 m and the simulation's tolerances, about 0.5 units, suit
/// objects from a few units to a few thousand). Default gravity is 9.81 m/s² downwards, that is
/// (0, -981) units/s² at the default scale.
///
/// Each physics step of the engine (0.02 s) runs, in its PhysicsStep phase: bodies take the
/// placement of their transforms where code moved them; the world steps with 8 velocity and 3
/// position iterations; bodies that moved write their position and rotation about z back to
/// their transforms. In the ContactDispatch phase the contacts begun in that step are delivered
/// (see Rigidbody2D and BoxCollider2D for the rules). Sleeping is off by default, so that a
/// resting body still meets a collider moved into it by code. Main thread only.
class PhysicsWorld2D {
  public:
    static constexpr float kDefaultUnitsPerMetre = 100.0f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// Makes the engine's world and installs it as a service, registering the PhysicsStep and
    /// ContactDispatch hooks; returns the installed one when there is one already. Throws
    /// std::logic_error when that one has another scale, and std::invalid_argument for a scale
    /// that is not a positive finite number. Call it before the first physics component becomes
    /// active to choose the scale.
    static PhysicsWorld2D& Install(Engine& engine, float unitsPerMetre = kDefaultUnitsPerMetre);
    /// The engine's world, installed at the default scale when there is none yet. Physics
    /// components use it, so a game need not install the world itself.
    static PhysicsWorld2D& Of(Engine& engine);

    /// Use Install. Removes its hooks from the engine when destroyed.
    PhysicsWorld2D(Engine& engine, float unitsPerMetre);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    float UnitsPerMetre() const { return unitsPerMetre_; }
    /// Gravity in units/s².
    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);
    /// Whether bodies at rest may sleep (off by default; see the class comment).
    bool AllowSleeping() const;
    void SetAllowSleeping(bool allow);

    /// Bodies in the world: one per scene object with an active physics component.
    std::size_t BodyCount() const { return bodies_.size(); }
    /// Begun contacts waiting for the next dispatch.
    std::size_t PendingContactCount() const;

    /// One physics step of `seconds`: take moved transforms, step, write back. The engine's
    /// PhysicsStep hook calls it with the fixed step; tests and tools may call it directly.
    void Step(float seconds);
    /// Delivers the contacts queued so far (the ContactDispatch hook). The queue's length is
    /// taken first: contacts begun meanwhile wait for the next dispatch.
    void DispatchContacts();
    /// Brings every body to the placement of its transform where code moved it (queries do
    /// this first).
    void SyncTransforms();

    /// The nearest collider the ray from `origin` along `direction` meets within `distance`
    /// units; triggers count unless hitTriggers is false. A ray starting inside a collider does
    /// not hit that collider. Empty for no hit or a zero direction.
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction,
                                        float distance = std::numeric_limits<float>::infinity(),
                                        bool hitTriggers = true);
    /// A collider containing the world point, or empty. Which one, when several do, is not
    /// defined.
    Handle<BoxCollider2D> OverlapPoint(glm::vec2 point, bool hitTriggers = true);

    // The queries again, seeing only the colliders `filter` lets through.
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                        const QueryFilter2D& filter);
    Handle<BoxCollider2D> OverlapPoint(glm::vec2 point, const QueryFilter2D& filter);
    /// Every collider overlapping the box of `size` centred at `center` and turned by `angle`
    /// degrees, each once; none for a size that is not positive or a value that is not finite.
    std::vector<Handle<BoxCollider2D>> OverlapBox(glm::vec2 center, glm::vec2 size, float angle,
                                                  const QueryFilter2D& filter = {});
    /// Every collider overlapping the circle, each once; none for a radius that is not positive.
    std::vector<Handle<BoxCollider2D>> OverlapCircle(glm::vec2 center, float radius,
                                                     const QueryFilter2D& filter = {});

  private:
    std::vector<Handle<BoxCollider2D>> OverlapShape(const b2Shape& shape,
                                                    const b2Transform& placement,
                                                    const QueryFilter2D& filter);

    friend class Rigidbody2D;
    friend class BoxCollider2D;
    friend class PhysicsBody2D;

    /// The body of `object`, made (disabled, at the object's placement) when it has none.
    PhysicsBody2D& BodyFor(SceneObject& object);
    /// Drops the body once no component uses it any more.
    void ReleaseIfUnused(PhysicsBody2D& body);
    /// Box2D's world, behind an opaque type so that this header stays free of it.
    struct Simulation;
    Simulation& Sim() const { return *sim_; }

    Engine& engine_;
    float unitsPerMetre_;
    std::unique_ptr<Simulation> sim_;
    std::vector<std::unique_ptr<PhysicsBody2D>> bodies_;
    std::unordered_map<const SceneObject*, PhysicsBody2D*> bodyOf_;
    std::vector<std::uint64_t> hooks_;
};

}  // namespace zindle
