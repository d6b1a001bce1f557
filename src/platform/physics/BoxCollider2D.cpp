/*
 * Holds a box's settings and passes them to the physics body of its object. A setter checks the
 * value, stores it and calls Refresh, which does nothing while the collider has no body.
 * Activation, enabling and destruction decide when Attach and Detach run. body_ tells whether the
 * collider is joined; it is read here but never assigned.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/base/Log.h"
#include "platform/physics/FiniteVector.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/PhysicsBody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace zindle {

namespace {

/// Fields reach Box2D only as finite numbers; anything else is refused with a warning.
bool Accept(const BoxCollider2D& self, const char* what, bool ok) {
    if (!ok) {
        std::string where = self.IsAttached() ? " on \"" + self.GetName() + "\"" : "";
        Log::Warning(std::string("BoxCollider2D") + where + ": refused " + what +
                     "; the field keeps its value");
    }
    return ok;
}

std::string Shown(glm::vec2 value) {
    char text[64];
    std::snprintf(text, sizeof text, "[%g, %g]", value.x, value.y);
    return text;
}

// NaN fails both comparisons, so it counts as out of range even for callers that skip IsFinite.
bool Within(glm::vec2 value, float limit) {
    return std::abs(value.x) <= limit && std::abs(value.y) <= limit;
}

}  // namespace

std::string BoxCollider2D::RangeProblem(glm::vec2 size, glm::vec2 offset) {
    if (!Within(size, kMaxExtent))
        return "a size of " + Shown(size) + " (each side at most " +
               std::to_string(static_cast<int>(kMaxExtent)) + " units)";
    if (!Within(offset, kMaxExtent))
        return "an offset of " + Shown(offset) + " (each coordinate at most " +
               std::to_string(static_cast<int>(kMaxExtent)) + " units)";
    // The floor of 1 keeps tiny boxes usable: a side of 0.2 still allows offsets up to 100, while
    // a side of 10 allows 1000.
    const float side = std::max({std::abs(size.x), std::abs(size.y), 1.0f});
    if (!Within(offset, kMaxOffsetPerSide * side))
        return "an offset of " + Shown(offset) + " for a size of " + Shown(size) + " (at most " +
               std::to_string(static_cast<int>(kMaxOffsetPerSide)) + " times the larger side)";
    return {};
}

BoxCollider2D::BoxCollider2D() = default;

BoxCollider2D::~BoxCollider2D() = default;

// body_ and inActiveHierarchy_ keep their defaults, as a copy sharing body_ would later detach
// itself from a body it never joined.
BoxCollider2D::BoxCollider2D(const BoxCollider2D& other)
    : Component(other),
      size_(other.size_),
      offset_(other.offset_),
      isTrigger_(other.isTrigger_),
      bounciness_(other.bounciness_),
      friction_(other.friction_),
      enabled_(other.enabled_) {}

void BoxCollider2D::OnActiveInHierarchyChanged(bool active) {
    inActiveHierarchy_ = active;
    if (active && body_ == nullptr) {
        Attach();
    } else if (body_ != nullptr) {
        // Deactivation does not detach: the collider stays on its body, which only updates its
        // enabled state.
        body_->UpdateEnabled();
    }
}

void BoxCollider2D::OnComponentDestroyed() {
    Detach();
}

void BoxCollider2D::Attach() {
    if (!enabled_ || !inActiveHierarchy_ || body_ != nullptr) return;
    SceneObject& object = GetSceneObject();
    PhysicsWorld2D::Of(object.GetScene()->GetEngine()).BodyFor(object).AttachCollider(*this);
}

void BoxCollider2D::Detach() {
    if (body_ == nullptr) return;
    PhysicsBody2D& body = *body_;
    body.DetachCollider(*this);
    // Must come last, because it may destroy the body. The local reference spares this call from
    // reading body_ after the detach.
    body.World().ReleaseIfUnused(body);
}

void BoxCollider2D::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ is stored first because Attach returns at once while it is false.
    enabled ? Attach() : Detach();
}

void BoxCollider2D::Refresh() {
    if (body_ != nullptr) body_->RefreshCollider(*this);
}

void BoxCollider2D::setSize(glm::vec2 size) {
    if (!Accept(*this, "a size that is not a number", IsFinite(size))) return;
    // Each value is checked against the other's current one, so order matters. From the defaults,
    // size 300 by 300 then offset 20000 passes (limit 30000), but the offset first is refused
    // (limit 10000).
    const std::string problem = RangeProblem(size, offset_);
    if (!Accept(*this, problem.c_str(), problem.empty())) return;
    size_ = size;
    Refresh();
}

void BoxCollider2D::setOffset(glm::vec2 offset) {
    if (!Accept(*this, "an offset that is not a number", IsFinite(offset))) return;
    const std::string problem = RangeProblem(size_, offset);
    if (!Accept(*this, problem.c_str(), problem.empty())) return;
    offset_ = offset;
    Refresh();
}

void BoxCollider2D::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Refresh();
}

void BoxCollider2D::setBounciness(float bounciness) {
    if (!Accept(*this, "a bounciness that is not a number", std::isfinite(bounciness))) return;
    // Infinity was refused above; only finite values are clamped, so 1.5 becomes 1.
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    Refresh();
}

void BoxCollider2D::setFriction(float friction) {
    if (!Accept(*this, "a friction that is not a number", std::isfinite(friction))) return;
    friction_ = std::max(friction, 0.0f);
    Refresh();
}

glm::vec2 BoxCollider2D::WorldCenter() const {
    glm::vec3 centre = GetTransform().TransformPoint({offset_.x, offset_.y, 0.0f});
    return {centre.x, centre.y};
}

Handle<Rigidbody2D> BoxCollider2D::attachedRigidbody() const {
    // A joined collider asks its body; otherwise the object is searched, which needs the collider
    // to be on one.
    if (body_ != nullptr) return Handle<Rigidbody2D>::FromRaw(body_->GetRigidbody());
    if (!IsAttached()) return {};
    return GetComponent<Rigidbody2D>();
}

}  // namespace zindle
