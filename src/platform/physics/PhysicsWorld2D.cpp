/*
 * Runs one engine's Box2D world and translates between scene units and metres at its border. Two
 * engine hooks drive it: one steps the world, the other delivers the contacts recorded meanwhile.
 * Each step takes transforms in, advances Box2D, carries out postponed destruction and then lets
 * the bodies finish; queries take transforms in first as well. Box2D forbids structural changes
 * while it is locked in a step, so destruction is queued then and making a body throws.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/internal/PhysicsBody2D.h"
#include "platform/physics/internal/PhysicsSimulation2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zindle {

namespace {

constexpr float kStandardGravity = 9.81f;  // m/s²
// An endless ray is cut at this length (metres): far beyond any scene, short enough for floats.
constexpr float kLongestRay = 1.0e6f;

/// Keeps the nearest fixture the ray reports. Fixtures of components on their way out carry
/// no collider and are passed through.
class NearestHit final : public b2RayCastCallback {
  public:
    explicit NearestHit(bool hitTriggers) : hitTriggers_(hitTriggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        // Returning -1 tells Box2D to ignore this fixture and carry on with the ray unclipped.
        if (ColliderOf(fixture) == nullptr || (!hitTriggers_ && fixture->IsSensor())) return -1;
        fixture_ = fixture;
        point_ = point;
        normal_ = normal;
        fraction_ = fraction;
        return fraction;  // clip the ray: only nearer fixtures are reported from now on
    }

    b2Fixture* fixture_ = nullptr;
    b2Vec2 point_{0.0f, 0.0f};
    b2Vec2 normal_{0.0f, 0.0f};
    float fraction_ = 1.0f;

  private:
    bool hitTriggers_;
};

// Stops at the first fixture that contains the point. In this callback, returning true continues
// the query and false ends it.
class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 point, bool hitTriggers) : point_(point), hitTriggers_(hitTriggers) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (ColliderOf(fixture) == nullptr || (!hitTriggers_ && fixture->IsSensor())) return true;
        // Box2D offers candidates by bounding box, and that of a rotated box also covers corners
        // outside the box itself, so the exact shape is tested.
        if (!fixture->TestPoint(point_)) return true;
        found_ = ColliderOf(fixture);
        return false;
    }

    BoxCollider2D* found_ = nullptr;

  private:
    b2Vec2 point_;
    bool hitTriggers_;
};

}  // namespace

PhysicsWorld2D::Simulation::Simulation(float unitsPerMetre)
    : scale{unitsPerMetre}, world(b2Vec2(0.0f, -kStandardGravity)), contacts(unitsPerMetre) {
    // Box2D keeps only the pointer, so the queue must stay at this address for as long as the
    // world may report contacts.
    world.SetContactListener(&contacts);
    world.SetAllowSleeping(false);
}

// A body doomed during a step stays in the world until FlushDoomed; outside a step it is gone on
// return.
void PhysicsWorld2D::Simulation::DestroyBody(b2Body* body) {
    if (world.IsLocked()) {
        doomedBodies.push_back(body);
    } else {
        world.DestroyBody(body);
    }
}

void PhysicsWorld2D::Simulation::DestroyFixture(b2Body* body, b2Fixture* fixture) {
    // Unlinked at once, so that a callback still under way no longer sees a collider there.
    fixture->GetUserData().pointer = 0;
    if (world.IsLocked()) {
        doomedFixtures.emplace_back(body, fixture);
    } else {
        body->DestroyFixture(fixture);
    }
}

// Must run while the world is unlocked. Both lists are moved into locals, so the members are empty
// before any destruction begins.
void PhysicsWorld2D::Simulation::FlushDoomed() {
    auto fixtures = std::move(doomedFixtures);
    doomedFixtures.clear();
    auto bodies = std::move(doomedBodies);
    doomedBodies.clear();
    for (auto& [body, fixture] : fixtures) {
        // Destroying a body also frees its fixtures, so a fixture whose body is doomed too is left
        // to that body; otherwise it would be freed twice.
        if (std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            body->DestroyFixture(fixture);
    }
    for (b2Body* body : bodies) world.DestroyBody(body);
}

PhysicsWorld2D& PhysicsWorld2D::Install(Engine& engine, float unitsPerMetre) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre))
        throw std::invalid_argument("PhysicsWorld2D: units per metre must be a positive number");
    if (engine.HasService<PhysicsWorld2D>()) {
        auto& world = engine.Service<PhysicsWorld2D>();
        // Asking again with the same scale is harmless, but a world installed at 100 cannot be had
        // at 50, because its simulation was built with the first scale.
        if (world.UnitsPerMetre() != unitsPerMetre)
            throw std::logic_error("PhysicsWorld2D: already installed with " +
                                   std::to_string(world.UnitsPerMetre()) + " units per metre");
        return world;
    }
    engine.SetService(std::make_unique<PhysicsWorld2D>(engine, unitsPerMetre));
    return engine.Service<PhysicsWorld2D>();
}

PhysicsWorld2D& PhysicsWorld2D::Of(Engine& engine) {
    if (engine.HasService<PhysicsWorld2D>()) return engine.Service<PhysicsWorld2D>();
    return Install(engine);
}

PhysicsWorld2D::PhysicsWorld2D(Engine& engine, float unitsPerMetre)
    : engine_(engine),
      unitsPerMetre_(unitsPerMetre),
      sim_(std::make_unique<Simulation>(unitsPerMetre)) {
    // The hooks capture this, so their ids are kept for the destructor to remove them. The fixed
    // step length is read anew on each call.
    hooks_.push_back(engine_.AddHook(FramePhase::PhysicsStep, [this] {
        Step(static_cast<float>(engine_.GetTime().fixedDeltaTime()));
    }));
    hooks_.push_back(engine_.AddHook(FramePhase::ContactDispatch, [this] { DispatchContacts(); }));
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Hooks go first, since they would call into a dead object. The Box2D world goes last, after
    // the wrappers for its bodies.
    for (auto id : hooks_) engine_.RemoveHook(id);
    // The Box2D world takes its bodies with it; the components only have to forget them.
    for (auto& body : bodies_) body->Forget();
    bodies_.clear();
    bodyOf_.clear();
    sim_.reset();
}

glm::vec2 PhysicsWorld2D::Gravity() const {
    return sim_->scale.ToScene(sim_->world.GetGravity());
}

void PhysicsWorld2D::SetGravity(glm::vec2 gravity) {
    sim_->world.SetGravity(sim_->scale.ToSim(gravity));
}

bool PhysicsWorld2D::AllowSleeping() const {
    return sim_->world.GetAllowSleeping();
}

void PhysicsWorld2D::SetAllowSleeping(bool allow) {
    sim_->world.SetAllowSleeping(allow);
}

std::size_t PhysicsWorld2D::PendingContactCount() const {
    return sim_->contacts.Size();
}

void PhysicsWorld2D::Step(float seconds) {
    // Zero, negative and NaN durations leave the world untouched.
    if (!(seconds > 0)) return;
    // No engine code runs from here to the end: Box2D's callbacks only record.
    for (auto& body : bodies_) {
        if (!body->Body().IsEnabled()) continue;
        body->TakeTransform();
        body->BeginStep(seconds);
    }
    sim_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    // The world is unlocked again once Step returns, so queued bodies and fixtures can go now,
    // before the remaining bodies finish the step.
    sim_->FlushDoomed();
    for (auto& body : bodies_) {
        if (body->Body().IsEnabled()) body->EndStep();
    }
}

void PhysicsWorld2D::DispatchContacts() {
    sim_->contacts.Dispatch();
}

void PhysicsWorld2D::SyncTransforms() {
    for (auto& body : bodies_) {
        if (body->Body().IsEnabled()) body->TakeTransform();
    }
}

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                                    float distance, bool hitTriggers) {
    float length = std::hypot(direction.x, direction.y);
    // Also refuses a direction whose length is NaN or overflows to infinity, as it could not be
    // normalised below.
    if (!(length > 0) || !std::isfinite(length) || !(distance > 0)) return std::nullopt;
    SyncTransforms();
    const UnitScale& scale = sim_->scale;
    // The default infinite distance is cut to kLongestRay here. At 100 units per metre, a distance
    // of 500 becomes a reach of 5 m.
    float reach = std::min(scale.LengthToSim(distance), kLongestRay);
    b2Vec2 from = scale.ToSim(origin);
    b2Vec2 to = from + reach * b2Vec2(direction.x / length, direction.y / length);
    NearestHit hit(hitTriggers);
    sim_->world.RayCast(&hit, from, to);
    if (hit.fixture_ == nullptr) return std::nullopt;
    BoxCollider2D* collider = ColliderOf(hit.fixture_);
    RaycastHit2D result;
    result.collider = Handle<BoxCollider2D>::FromRaw(collider);
    result.object = collider->GetSceneObjectHandle();
    result.point = scale.ToScene(hit.point_);
    result.normal = {hit.normal_.x, hit.normal_.y};
    // The fraction runs from 0 at the origin to 1 at the end of the ray: 0.5 of a 5 m reach is 2.5
    // m, or 250 units at the default scale.
    result.distance = scale.LengthToScene(hit.fraction_ * reach);
    return result;
}

Handle<BoxCollider2D> PhysicsWorld2D::OverlapPoint(glm::vec2 point, bool hitTriggers) {
    SyncTransforms();
    b2Vec2 at = sim_->scale.ToSim(point);
    PointQuery query(at, hitTriggers);
    b2AABB box;
    // Box2D queries by area, so the point is widened by a tiny margin; PointQuery makes the exact
    // decision.
    box.lowerBound = at - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = at + b2Vec2(b2_epsilon, b2_epsilon);
    sim_->world.QueryAABB(&query, box);
    return Handle<BoxCollider2D>::FromRaw(query.found_);
}

// The rigidbody and the colliders of one object all come through here and so share one body.
PhysicsBody2D& PhysicsWorld2D::BodyFor(SceneObject& object) {
    auto found = bodyOf_.find(&object);
    if (found != bodyOf_.end()) return *found->second;
    if (sim_->world.IsLocked())
        throw std::logic_error("PhysicsWorld2D: a body cannot be made while the world steps");
    auto body = std::make_unique<PhysicsBody2D>(*this, object);
    PhysicsBody2D& made = *body;
    bodies_.push_back(std::move(body));
    // The map only points at the body. The vector owns it through a unique_ptr, so its address
    // holds when the vector grows.
    bodyOf_[&object] = &made;
    return made;
}

void PhysicsWorld2D::ReleaseIfUnused(PhysicsBody2D& body) {
    if (!body.Unused()) return;
    // The map entry goes first because its key is read from the body, which the next line
    // destroys. The caller's reference is dangling after that.
    bodyOf_.erase(&body.Object());
    std::erase_if(bodies_, [&](const auto& entry) { return entry.get() == &body; });
}

}  // namespace zindle
