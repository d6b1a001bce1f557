/*
 * Runs one engine's Box2D world and answers ray and overlap queries in scene units. Two engine
 * hooks drive it: one steps the simulation, the other delivers the contacts recorded meanwhile.
 * bodies_ owns the body wrappers and bodyOf_ finds them by object, so both must change together.
 * sim_ holds the unit scale, the Box2D world, the contact queue and the lists of things to destroy
 * once a step is over. Queries first bring the bodies in line with their transforms.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/internal/PhysicsBody2D.h"
#include "platform/physics/internal/PhysicsSimulation2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zindle {

namespace {

constexpr float kStandardGravity = 9.81f;  // m/s²
// An endless ray is cut at this length (metres): far beyond any scene, short enough for floats.
constexpr float kLongestRay = 1.0e6f;

/// Whether a query sees the fixture. Fixtures of components on their way out carry no collider
/// and are passed through.
bool Sees(const QueryFilter2D& filter, b2Fixture* fixture) {
    const BoxCollider2D* collider = ColliderOf(fixture);
    if (collider == nullptr || (!filter.hitTriggers && fixture->IsSensor())) return false;
    const int layer = collider->GetSceneObject().GetLayer();
    // The range test comes first because shifting by a negative count or by 32 is undefined. With
    // mask 40 (bits 3 and 5), layer 5 gives 40 >> 5 = 1 and is seen; layer 4 gives 2, whose lowest
    // bit is 0, and is not.
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(filter.layerMask) >> layer & 1u);
}

/// Keeps the nearest fixture the ray reports.
class NearestHit final : public b2RayCastCallback {
  public:
    explicit NearestHit(const QueryFilter2D& filter) : filter_(filter) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        // To Box2D, -1 means ignore this fixture and go on with the ray unclipped; 0 would end the
        // cast.
        if (!Sees(filter_, fixture)) return -1;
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
    QueryFilter2D filter_;
};

class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 point, const QueryFilter2D& filter) : point_(point), filter_(filter) {}

    bool ReportFixture(b2Fixture* fixture) override {
        // Box2D offers candidates by bounding box only, so TestPoint decides. True asks for the
        // next candidate and false stops: where boxes overlap, the first match reported wins.
        if (!Sees(filter_, fixture) || !fixture->TestPoint(point_)) return true;
        found_ = ColliderOf(fixture);
        return false;
    }

    BoxCollider2D* found_ = nullptr;

  private:
    b2Vec2 point_;
    QueryFilter2D filter_;
};

/// Every collider whose shape overlaps a given shape, each once, in the order Box2D finds them.
class ShapeQuery final : public b2QueryCallback {
  public:
    ShapeQuery(const b2Shape& shape, const b2Transform& placement, const QueryFilter2D& filter)
        : shape_(shape), placement_(placement), filter_(filter) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (!Sees(filter_, fixture)) return true;
        const b2Shape& other = *fixture->GetShape();
        // Bounding boxes may meet while the shapes do not, so the exact shapes are tested, each at
        // its own placement. Child 0 is the only child of a polygon or circle.
        if (!b2TestOverlap(&shape_, 0, &other, 0, placement_, fixture->GetBody()->GetTransform()))
            return true;
        BoxCollider2D* collider = ColliderOf(fixture);
        if (std::find(found_.begin(), found_.end(), collider) == found_.end())
            found_.push_back(collider);
        return true;
    }

    std::vector<BoxCollider2D*> found_;

  private:
    // A reference, so the caller's shape has to outlive the query.
    const b2Shape& shape_;
    b2Transform placement_;
    QueryFilter2D filter_;
};

}  // namespace

PhysicsWorld2D::Simulation::Simulation(float unitsPerMetre)
    : scale{unitsPerMetre}, world(b2Vec2(0.0f, -kStandardGravity)), contacts(unitsPerMetre) {
    // Box2D keeps only the pointer, so contacts has to stay at this address while the world can
    // step.
    world.SetContactListener(&contacts);
    world.SetAllowSleeping(false);
}

void PhysicsWorld2D::Simulation::DestroyBody(b2Body* body) {
    // Box2D forbids destroying bodies during a step; they wait for FlushDoomed.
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

void PhysicsWorld2D::Simulation::FlushDoomed() {
    // Both lists are emptied before anything is destroyed, so a callback run by the destruction
    // cannot grow a list being walked.
    auto fixtures = std::move(doomedFixtures);
    doomedFixtures.clear();
    auto bodies = std::move(doomedBodies);
    doomedBodies.clear();
    for (auto& [body, fixture] : fixtures) {
        // Destroying a body frees its fixtures too. With body A doomed and fixtures of A and B
        // queued, only B's fixture is destroyed here; A's goes with A.
        if (std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            body->DestroyFixture(fixture);
    }
    for (b2Body* body : bodies) world.DestroyBody(body);
}

PhysicsWorld2D& PhysicsWorld2D::Install(Engine& engine, float unitsPerMetre) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre))
        throw std::invalid_argument("PhysicsWorld2D: units per metre must be a positive number");
    if (engine.HasService<PhysicsWorld2D>()) {
        auto& world = engine.Service<PhysicsWorld2D>();
        // Installing again with the same scale returns the existing world. Another scale throws,
        // since the world's contents are already measured in the first one.
        if (world.UnitsPerMetre() != unitsPerMetre)
            throw std::logic_error("PhysicsWorld2D: already installed with " +
                                   std::to_string(world.UnitsPerMetre()) + " units per metre");
        return world;
    }
    engine.SetService(std::make_unique<PhysicsWorld2D>(engine, unitsPerMetre));
    return engine.Service<PhysicsWorld2D>();
}

PhysicsWorld2D& PhysicsWorld2D::Of(Engine& engine) {
    // The first caller settles the scale, and a collider joining its body is such a caller; a
    // custom Install has to come earlier.
    if (engine.HasService<PhysicsWorld2D>()) return engine.Service<PhysicsWorld2D>();
    return Install(engine);
}

PhysicsWorld2D::PhysicsWorld2D(Engine& engine, float unitsPerMetre)
    : engine_(engine),
      unitsPerMetre_(unitsPerMetre),
      sim_(std::make_unique<Simulation>(unitsPerMetre)) {
    hooks_.push_back(engine_.AddHook(FramePhase::PhysicsStep, [this] {
        Step(static_cast<float>(engine_.GetTime().fixedDeltaTime()));
    }));
    hooks_.push_back(engine_.AddHook(FramePhase::ContactDispatch, [this] { DispatchContacts(); }));
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The hooks go first because their lambdas capture this. The wrappers are then dropped before
    // sim_, whose world owns the Box2D bodies they refer to.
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
    // Zero, negative and NaN steps leave everything untouched, transforms included.
    if (!(seconds > 0)) return;
    // No engine code runs from here to the end: Box2D's callbacks only record.
    for (auto& body : bodies_) {
        if (!body->Body().IsEnabled()) continue;
        // Moves made by code since the last step have to reach Box2D first, or the step would
        // start from old placements.
        body->TakeTransform();
        body->BeginStep(seconds);
    }
    sim_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    // The world is unlocked again once Step returns, so the destruction put off during it can
    // happen now.
    sim_->FlushDoomed();
    for (auto& body : bodies_) {
        if (body->Body().IsEnabled()) body->EndStep();
    }
}

void PhysicsWorld2D::DispatchContacts() {
    // Handlers run outside the step, when the world is unlocked, so they may make bodies without
    // BodyFor throwing.
    sim_->contacts.Dispatch();
}

void PhysicsWorld2D::SyncTransforms() {
    for (auto& body : bodies_) {
        // Without this a query between steps would miss objects moved since the last one. Disabled
        // bodies can be skipped because Box2D leaves them out of queries.
        if (body->Body().IsEnabled()) body->TakeTransform();
    }
}

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                                    float distance, bool hitTriggers) {
    // -1 has all 32 bits set, so every layer from 0 to 31 passes.
    return Raycast(origin, direction, distance, QueryFilter2D{-1, hitTriggers});
}

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(glm::vec2 origin, glm::vec2 direction,
                                                    float distance, const QueryFilter2D& filter) {
    float length = std::hypot(direction.x, direction.y);
    // A zero, infinite or NaN direction has no usable unit vector. An infinite distance is allowed
    // and is cut to kLongestRay below.
    if (!(length > 0) || !std::isfinite(length) || !(distance > 0)) return std::nullopt;
    SyncTransforms();
    const UnitScale& scale = sim_->scale;
    float reach = std::min(scale.LengthToSim(distance), kLongestRay);
    b2Vec2 from = scale.ToSim(origin);
    // Dividing by the length makes only distance set the reach: direction (3, 4) becomes (0.6,
    // 0.8).
    b2Vec2 to = from + reach * b2Vec2(direction.x / length, direction.y / length);
    NearestHit hit(filter);
    sim_->world.RayCast(&hit, from, to);
    if (hit.fixture_ == nullptr) return std::nullopt;
    // Never null: NearestHit keeps only fixtures that Sees accepted, and those have a collider.
    BoxCollider2D* collider = ColliderOf(hit.fixture_);
    RaycastHit2D result;
    result.collider = Handle<BoxCollider2D>::FromRaw(collider);
    result.object = collider->GetSceneObjectHandle();
    result.point = scale.ToScene(hit.point_);
    result.normal = {hit.normal_.x, hit.normal_.y};
    // The fraction is a share of the ray. At 100 units per metre, a distance of 500 gives a reach
    // of 5 metres; a hit at 0.4 lies 2 metres along, so 200 units are returned.
    result.distance = scale.LengthToScene(hit.fraction_ * reach);
    return result;
}

Handle<BoxCollider2D> PhysicsWorld2D::OverlapPoint(glm::vec2 point, bool hitTriggers) {
    return OverlapPoint(point, QueryFilter2D{-1, hitTriggers});
}

Handle<BoxCollider2D> PhysicsWorld2D::OverlapPoint(glm::vec2 point, const QueryFilter2D& filter) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    SyncTransforms();
    b2Vec2 at = sim_->scale.ToSim(point);
    PointQuery query(at, filter);
    b2AABB box;
    // A tiny box is enough to gather candidates. At a coordinate such as 10 the epsilon is lost in
    // rounding and the box shrinks to the point, which still finds the bounding boxes around it.
    box.lowerBound = at - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = at + b2Vec2(b2_epsilon, b2_epsilon);
    sim_->world.QueryAABB(&query, box);
    return Handle<BoxCollider2D>::FromRaw(query.found_);
}

namespace {

std::vector<Handle<BoxCollider2D>> Handles(const std::vector<BoxCollider2D*>& colliders) {
    std::vector<Handle<BoxCollider2D>> handles;
    handles.reserve(colliders.size());
    for (BoxCollider2D* collider : colliders)
        handles.push_back(Handle<BoxCollider2D>::FromRaw(collider));
    return handles;
}

}  // namespace

std::vector<Handle<BoxCollider2D>> PhysicsWorld2D::OverlapShape(const b2Shape& shape,
                                                                const b2Transform& placement,
                                                                const QueryFilter2D& filter) {
    SyncTransforms();
    b2AABB box;
    // This box only narrows the search; ShapeQuery makes the exact test.
    shape.ComputeAABB(&box, placement, 0);
    ShapeQuery query(shape, placement, filter);
    sim_->world.QueryAABB(&query, box);
    return Handles(query.found_);
}

std::vector<Handle<BoxCollider2D>> PhysicsWorld2D::OverlapBox(glm::vec2 center, glm::vec2 size,
                                                              float angle,
                                                              const QueryFilter2D& filter) {
    const UnitScale& scale = sim_->scale;
    // SetAsBox takes half extents: at 100 units per metre, a size of 200 by 100 gives 1 by 0.5
    // metres. Unlike a collider's size, a negative or zero one finds nothing.
    const b2Vec2 half = scale.ToSim(size * 0.5f);
    if (!(half.x > 0) || !(half.y > 0) || !std::isfinite(half.x) || !std::isfinite(half.y) ||
        !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(angle))
        return {};
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    // The angle arrives in degrees, while b2Rot takes radians.
    return OverlapShape(box, b2Transform(scale.ToSim(center), b2Rot(glm::radians(angle))), filter);
}

std::vector<Handle<BoxCollider2D>> PhysicsWorld2D::OverlapCircle(glm::vec2 center, float radius,
                                                                 const QueryFilter2D& filter) {
    const float r = sim_->scale.LengthToSim(radius);
    // The negated test also turns away a NaN radius.
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return {};
    b2CircleShape circle;
    circle.m_radius = r;
    return OverlapShape(circle, b2Transform(sim_->scale.ToSim(center), b2Rot(0)), filter);
}

PhysicsBody2D& PhysicsWorld2D::BodyFor(SceneObject& object) {
    auto found = bodyOf_.find(&object);
    if (found != bodyOf_.end()) return *found->second;
    // Only making a body is refused during a step; an existing one has been returned above.
    if (sim_->world.IsLocked())
        throw std::logic_error("PhysicsWorld2D: a body cannot be made while the world steps");
    auto body = std::make_unique<PhysicsBody2D>(*this, object);
    PhysicsBody2D& made = *body;
    bodies_.push_back(std::move(body));
    // The map can keep a raw pointer because the wrapper lives on the heap and stays put when
    // bodies_ grows.
    bodyOf_[&object] = &made;
    return made;
}

void PhysicsWorld2D::ReleaseIfUnused(PhysicsBody2D& body) {
    if (!body.Unused()) return;
    // The map entry goes first, as its key is read from the body that the next line destroys. The
    // caller's reference is dead afterwards.
    bodyOf_.erase(&body.Object());
    std::erase_if(bodies_, [&](const auto& entry) { return entry.get() == &body; });
}

}  // namespace zindle
