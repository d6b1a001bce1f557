#include "platform/physics/internal/PhysicsBody2D.h"

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindle {

namespace {

constexpr float kPi = 3.14159265358979f;

// The turn about z from one rotation to the next, unscaled (the transform's setters normalise):
// (1 + cos d, sin d) points along (cos d/2, sin d/2). Built from the cosines and sines the
// body already holds, so a step costs no sine or cosine. Its w is 0 for a half turn alone.
glm::quat TurnBetween(const b2Rot& from, const b2Rot& to) {
    float cosTurn = to.c * from.c + to.s * from.s;
    float sinTurn = to.s * from.c - to.c * from.s;
    return {1.0f + cosTurn, 0.0f, 0.0f, sinTurn};
}

b2BodyType ToSim(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

/// Whether two shape scales differ by more than float noise (turning alone changes the last
/// digits of the axes' lengths).
bool ShapeAxesDiffer(glm::vec3 a, glm::vec3 b) {
    for (int i = 0; i < 3; ++i) {
        float tolerance = 1e-5f * std::max({1.0f, std::abs(a[i]), std::abs(b[i])});
        if (std::abs(a[i] - b[i]) > tolerance) return true;
    }
    return false;
}

/// The angle difference wrapped into (-pi, pi], the shortest way round.
float ShortestTurn(float from, float to) {
    float turn = std::remainder(to - from, 2.0f * kPi);
    return turn <= -kPi ? turn + 2.0f * kPi : turn;
}

}  // namespace

bool PlanarPose::IsFinite() const {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(axisX.x) &&
           std::isfinite(axisX.y) && std::isfinite(axisY.x) && std::isfinite(axisY.y);
}

PlanarPose PlanarPose::Of(const Transform& transform) {
    return Of(transform.LocalToWorldMatrix());
}

PlanarPose PlanarPose::Of(const glm::mat4& matrix) {
    PlanarPose pose;
    pose.position = {matrix[3].x, matrix[3].y};
    pose.axisX = {matrix[0].x, matrix[0].y};
    pose.axisY = {matrix[1].x, matrix[1].y};
    return pose;
}

float PlanarPose::Angle() const {
    if (axisX.x != 0.0f || axisX.y != 0.0f) return std::atan2(axisX.y, axisX.x);
    // Flattened along x: the y axis still tells the turn.
    if (axisY.x != 0.0f || axisY.y != 0.0f) return std::atan2(axisY.y, axisY.x) - 0.5f * kPi;
    return 0.0f;
}

glm::vec3 PlanarPose::ShapeAxes() const {
    float angle = Angle();
    glm::vec2 along(std::cos(angle), std::sin(angle));
    glm::vec2 across(-along.y, along.x);
    return {std::hypot(axisX.x, axisX.y), axisY.x * along.x + axisY.y * along.y,
            axisY.x * across.x + axisY.y * across.y};
}

PhysicsBody2D::PhysicsBody2D(PhysicsWorld2D& world, SceneObject& object)
    : world_(world),
      transform_(object.GetTransform()),
      object_(object),
      lastPose_(PlanarPose::Of(transform_)) {
    // Box2D asserts on a body placed at infinity; such a body starts at the origin instead.
    if (!lastPose_.IsFinite()) {
        WarnNotFinite();
        notFiniteWarned_ = true;
        lastPose_ = PlanarPose{};
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = Scale().ToSim(lastPose_.position);
    def.angle = lastPose_.Angle();
    def.enabled = false;  // until a component says it is active
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_.Sim().world.CreateBody(&def);
    if (body_ == nullptr) throw std::logic_error("PhysicsWorld2D: Box2D refused a body");
}

void PhysicsBody2D::WarnNotFinite() const {
    Log::Warning("Physics: \"" + object_.GetName() +
                 "\" is placed at a position, turn or scale that is not a finite number; its body "
                 "stays where it was");
}

PhysicsBody2D::~PhysicsBody2D() {
    if (!forgotten_ && body_ != nullptr) world_.Sim().DestroyBody(body_);
}

void PhysicsBody2D::Forget() {
    if (rigidbody_ != nullptr) {
        rigidbody_->velocity_ = Scale().ToScene(body_->GetLinearVelocity());
        rigidbody_->angularVelocity_ = body_->GetAngularVelocity() * 180.0f / kPi;
        rigidbody_->body_ = nullptr;
    }
    for (auto& entry : fixtures_) entry.collider->body_ = nullptr;
    rigidbody_ = nullptr;
    fixtures_.clear();
    forgotten_ = true;
}

void PhysicsBody2D::AttachRigidbody(Rigidbody2D& rigidbody) {
    if (rigidbody_ != nullptr && rigidbody_ != &rigidbody) {
        Log::Warning("Rigidbody2D: \"" + object_.GetName() +
                     "\" already has a body; the second Rigidbody2D is ignored");
        return;
    }
    rigidbody_ = &rigidbody;
    rigidbody.body_ = this;
    movePending_ = rigidbody.movePosition_ || rigidbody.moveRotation_;
    ApplySettings();
    body_->SetLinearVelocity(Scale().ToSim(rigidbody.velocity_));
    body_->SetAngularVelocity(rigidbody.angularVelocity_ * kPi / 180.0f);
    UpdateEnabled();
}

void PhysicsBody2D::DetachRigidbody(Rigidbody2D& rigidbody) {
    if (rigidbody_ != &rigidbody) return;
    rigidbody_ = nullptr;
    rigidbody.body_ = nullptr;
    ApplySettings();
    UpdateEnabled();
}

void PhysicsBody2D::AttachCollider(BoxCollider2D& collider) {
    if (FindFixture(collider) != nullptr) return;
    b2PolygonShape shape = MakeShape(collider);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;  // only the spread counts: ApplyMass sets the mass itself
    def.friction = collider.friction_;
    def.restitution = collider.bounciness_;
    def.isSensor = collider.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    fixtures_.push_back({&collider, body_->CreateFixture(&def)});
    collider.body_ = this;
    ApplyMass();
    UpdateEnabled();
}

void PhysicsBody2D::DetachCollider(BoxCollider2D& collider) {
    auto it = std::find_if(fixtures_.begin(), fixtures_.end(),
                           [&](const Fixture& entry) { return entry.collider == &collider; });
    if (it == fixtures_.end()) return;
    world_.Sim().DestroyFixture(body_, it->fixture);
    fixtures_.erase(it);
    collider.body_ = nullptr;
    ApplyMass();
    UpdateEnabled();
}

void PhysicsBody2D::RefreshCollider(BoxCollider2D& collider) {
    Fixture* entry = FindFixture(collider);
    if (entry == nullptr) return;
    b2Fixture& fixture = *entry->fixture;
    // Reshaped in place rather than remade, so that a contact under way stays begun.
    *static_cast<b2PolygonShape*>(fixture.GetShape()) = MakeShape(collider);
    fixture.SetSensor(collider.isTrigger_);
    fixture.SetFriction(collider.friction_);
    fixture.SetRestitution(collider.bounciness_);
    for (b2ContactEdge* edge = body_->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (contact->GetFixtureA() != &fixture && contact->GetFixtureB() != &fixture) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
    ApplyMass();
    PlaceRefitted(body_->GetPosition(), body_->GetAngle());
}

void PhysicsBody2D::PlaceRefitted(b2Vec2 position, float angle) {
    // Box2D keeps a broad-phase box that still contains its shape, however much larger (a box
    // shrunk from the default size kept a box five times its own, and more contacts to test).
    // A stop far away makes it fit afresh. Placing a body moves no contact: pairs that no
    // longer overlap there are only looked at in the next step, when it is back.
    constexpr float kFarAway = 1.0e5f;  // metres, beyond any scene
    body_->SetTransform(position + b2Vec2(kFarAway, kFarAway), angle);
    body_->SetTransform(position, angle);
}

void PhysicsBody2D::ApplySettings() {
    b2BodyType type = rigidbody_ != nullptr ? ToSim(rigidbody_->bodyType_) : b2_staticBody;
    if (body_->GetType() != type) body_->SetType(type);
    if (rigidbody_ != nullptr) {
        body_->SetLinearDamping(rigidbody_->drag_);
        body_->SetAngularDamping(rigidbody_->angularDrag_);
        if (!moving_) body_->SetGravityScale(rigidbody_->gravityScale_);
        gravityScaleBeforeMove_ = rigidbody_->gravityScale_;
        body_->SetFixedRotation(rigidbody_->freezeRotation_);
    } else {
        body_->SetLinearDamping(0.0f);
        body_->SetAngularDamping(0.0f);
        body_->SetGravityScale(1.0f);
        body_->SetFixedRotation(false);
    }
    // After SetType and SetFixedRotation: both recompute the mass from the shapes.
    ApplyMass();
    UpdateEnabled();
}

void PhysicsBody2D::ApplyMass() {
    if (body_->GetType() != b2_dynamicBody || world_.Sim().world.IsLocked()) return;
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    float mass = rigidbody_ != nullptr ? rigidbody_->mass_ : 1.0f;
    // The inertia about the origin scales with the mass; the centre stays where the shapes put
    // it. Without shapes there is no spread: the body turns only when told.
    data.I = data.mass > 0.0f ? data.I * (mass / data.mass) : 0.0f;
    data.mass = mass;
    body_->SetMassData(&data);
}

bool PhysicsBody2D::Active() const {
    if (rigidbody_ != nullptr && rigidbody_->inActiveHierarchy_) return true;
    return std::any_of(fixtures_.begin(), fixtures_.end(),
                       [](const Fixture& entry) { return entry.collider->inActiveHierarchy_; });
}

void PhysicsBody2D::UpdateEnabled() {
    bool enabled = Active() && (rigidbody_ == nullptr || rigidbody_->simulated_);
    if (body_->IsEnabled() == enabled) return;
    // Where code moved the object while the body was off.
    if (enabled) TakeTransform();
    body_->SetEnabled(enabled);
}

PhysicsBody2D::Fixture* PhysicsBody2D::FindFixture(const BoxCollider2D& collider) {
    for (auto& entry : fixtures_)
        if (entry.collider == &collider) return &entry;
    return nullptr;
}

b2PolygonShape PhysicsBody2D::MakeShape(const BoxCollider2D& collider) const {
    // The body's frame is turned like the object's x axis; the local box maps into it through
    // the scaled (possibly mirrored) axes.
    glm::vec3 axes = LastPose().ShapeAxes();
    glm::vec2 size = collider.size_;
    glm::vec2 offset = collider.offset_;
    glm::vec2 centre(axes.x * offset.x + axes.y * offset.y, axes.z * offset.y);
    const UnitScale& scale = Scale();
    float halfWidth = std::max(scale.LengthToSim(std::abs(axes.x * size.x)) * 0.5f, b2_linearSlop);
    float halfHeight = std::max(scale.LengthToSim(std::abs(axes.z * size.y)) * 0.5f, b2_linearSlop);
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight, scale.ToSim(centre), 0.0f);
    // The skin keeps solid contacts stable; a trigger never pushes, so it overlaps by its box
    // alone instead of reporting objects up to a skin's width short of its edge.
    if (collider.isTrigger_) shape.m_radius = 0.0f;
    return shape;
}

std::optional<PhysicsBody2D::RootPlacement> PhysicsBody2D::RootPlacementOf(
    const Transform& transform) {
    if (transform.ParentPtr() != nullptr) return std::nullopt;
    return RootPlacement{transform.GetLocalPosition(), transform.GetLocalRotation(),
                         transform.GetLocalScale()};
}

const PlanarPose& PhysicsBody2D::LastPose() const {
    if (lastPoseStale_) {
        // Stale only while lastPlacement_ holds the root placement it stands for.
        const RootPlacement& placement = *lastPlacement_;
        lastPose_ = PlanarPose::Of(
            Transform::PlacementMatrix(placement.position, placement.rotation, placement.scale));
        lastPoseStale_ = false;
    }
    return lastPose_;
}

void PhysicsBody2D::TakeTransform() {
    const Transform& transform = transform_;
    if (seenStamp_ != 0 && transform.WorldMatrixStamp() == seenStamp_) return;
    if (lastPlacement_ && transform.ParentPtr() == nullptr &&
        *lastPlacement_ == RootPlacement{transform.GetLocalPosition(), transform.GetLocalRotation(),
                                         transform.GetLocalScale()})
        return;
    std::optional<RootPlacement> placement = RootPlacementOf(transform);
    PlanarPose now = PlanarPose::Of(transform);
    seenStamp_ = transform.WorldMatrixStamp();
    PlanarPose before = LastPose();  // before lastPlacement_, which it may be worked out from
    lastPlacement_ = placement;
    if (now == before) return;
    if (!now.IsFinite()) {
        // The body stays where it was, and the pose last taken stays the one to compare with.
        if (!notFiniteWarned_) WarnNotFinite();
        notFiniteWarned_ = true;
        return;
    }
    notFiniteWarned_ = false;
    b2Vec2 position = body_->GetPosition();
    float angle = body_->GetAngle();
    // Only what code changed is taken, so the body keeps its own precision elsewhere.
    if (now.position != before.position) position = Scale().ToSim(now.position);
    bool axesChanged = now.axisX != before.axisX || now.axisY != before.axisY;
    if (axesChanged) angle = now.Angle();
    bool reshape = axesChanged && ShapeAxesDiffer(now.ShapeAxes(), before.ShapeAxes());
    lastPose_ = now;
    if (reshape) {
        for (auto& entry : fixtures_)
            *static_cast<b2PolygonShape*>(entry.fixture->GetShape()) = MakeShape(*entry.collider);
        ApplyMass();
        PlaceRefitted(position, angle);
    } else {
        body_->SetTransform(position, angle);
    }
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void PhysicsBody2D::BeginStep(float seconds) {
    // The flag spares reading every Rigidbody2D in every step.
    if (movePending_ && rigidbody_ != nullptr && !rigidbody_->movePosition_ &&
        !rigidbody_->moveRotation_)
        movePending_ = false;
    if (movePending_ && rigidbody_ != nullptr && body_->GetType() != b2_staticBody) {
        movePending_ = false;
        moving_ = true;
        velocityBeforeMove_ = body_->GetLinearVelocity();
        angularVelocityBeforeMove_ = body_->GetAngularVelocity();
        gravityScaleBeforeMove_ = body_->GetGravityScale();
        if (rigidbody_->movePosition_) {
            b2Vec2 target = Scale().ToSim(*rigidbody_->movePosition_);
            body_->SetLinearVelocity((1.0f / seconds) * (target - body_->GetPosition()));
        }
        if (rigidbody_->moveRotation_) {
            float target = *rigidbody_->moveRotation_ * kPi / 180.0f;
            body_->SetAngularVelocity(ShortestTurn(body_->GetAngle(), target) / seconds);
        }
        body_->SetGravityScale(0.0f);
        rigidbody_->movePosition_.reset();
        rigidbody_->moveRotation_.reset();
    }
    positionBefore_ = body_->GetPosition();
    angleBefore_ = body_->GetAngle();
    rotationBefore_ = body_->GetTransform().q;
}

void PhysicsBody2D::EndStep() {
    if (moving_) {
        moving_ = false;
        body_->SetLinearVelocity(velocityBeforeMove_);
        body_->SetAngularVelocity(angularVelocityBeforeMove_);
        body_->SetGravityScale(gravityScaleBeforeMove_);
    }
    if (body_->GetType() == b2_staticBody) return;
    b2Vec2 position = body_->GetPosition();
    float angle = body_->GetAngle();
    bool moved = position != positionBefore_;
    bool turned = angle != angleBefore_;
    if (!moved && !turned) return;
    Transform& transform = transform_;
    // A root's world placement is its local one: set there directly.
    bool root = transform.ParentPtr() == nullptr;
    if (moved) {
        glm::vec2 at = Scale().ToScene(position);
        if (root) {
            transform.SetLocalPosition({at.x, at.y, transform.GetLocalPosition().z});
        } else {
            transform.SetPosition({at.x, at.y, transform.GetPosition().z});
        }
    }
    if (turned) {
        // Turned by the body's change, so that a mirrored or tilted placement stays so.
        glm::quat turn = TurnBetween(rotationBefore_, body_->GetTransform().q);
        if (!(turn.w > 1e-3f)) turn = glm::angleAxis(angle - angleBefore_, glm::vec3(0, 0, 1));
        if (root) {
            transform.SetLocalRotation(turn * transform.GetLocalRotation());
        } else {
            transform.SetRotation(turn * transform.GetRotation());
        }
    }
    lastPlacement_ = RootPlacementOf(transform);
    lastPoseStale_ = lastPlacement_.has_value();
    if (!lastPoseStale_) {
        lastPose_ = PlanarPose::Of(transform);
        seenStamp_ = transform.WorldMatrixStamp();
    }
}

}  // namespace zindle
