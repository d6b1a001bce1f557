#include "platform/physics/BoxCollider2D.h"

#include "platform/base/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/PhysicsBody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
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

bool IsFinite(glm::vec2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y);
}

}  // namespace

BoxCollider2D::BoxCollider2D() = default;

BoxCollider2D::~BoxCollider2D() = default;

BoxCollider2D::BoxCollider2D(const BoxCollider2D& other)
    : Component(other),
      size_(other.size_),
      offset_(other.offset_),
      isTrigger_(other.isTrigger_),
      bounciness_(other.bounciness_),
      friction_(other.friction_) {}

void BoxCollider2D::OnActiveInHierarchyChanged(bool active) {
    inActiveHierarchy_ = active;
    if (active && body_ == nullptr) {
        SceneObject& object = GetSceneObject();
        PhysicsWorld2D::Of(object.GetScene()->GetEngine()).BodyFor(object).AttachCollider(*this);
    } else if (body_ != nullptr) {
        body_->UpdateEnabled();
    }
}

void BoxCollider2D::OnComponentDestroyed() {
    if (body_ == nullptr) return;
    PhysicsBody2D& body = *body_;
    body.DetachCollider(*this);
    body.World().ReleaseIfUnused(body);
}

void BoxCollider2D::Refresh() {
    if (body_ != nullptr) body_->RefreshCollider(*this);
}

void BoxCollider2D::setSize(glm::vec2 size) {
    if (!Accept(*this, "a size that is not a number", IsFinite(size))) return;
    size_ = size;
    Refresh();
}

void BoxCollider2D::setOffset(glm::vec2 offset) {
    if (!Accept(*this, "an offset that is not a number", IsFinite(offset))) return;
    offset_ = offset;
    Refresh();
}

void BoxCollider2D::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Refresh();
}

void BoxCollider2D::setBounciness(float bounciness) {
    if (!Accept(*this, "a bounciness that is not a number", std::isfinite(bounciness))) return;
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
    if (body_ != nullptr) return Handle<Rigidbody2D>::FromRaw(body_->GetRigidbody());
    if (!IsAttached()) return {};
    return GetComponent<Rigidbody2D>();
}

}  // namespace zindle
