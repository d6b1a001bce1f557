/*
 * Works out a UI element's rectangle and local position from its anchors, pivot and offsets. Sizes
 * come down the parent chain: WorkOutRect asks ParentRect, which asks the parent's GetRect.
 * Results are kept until the scene's epoch moves on, so whatever changes a field that shapes a
 * rectangle must also call RectChanged.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/ComponentKind.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace zindle {

RectTransform::RectTransform() = default;

RectTransform::~RectTransform() = default;

bool RectTransform::ParentRect(Rect& rect) const {
    auto* parent = KindCast<const RectTransform>(ParentPtr());
    if (parent == nullptr) return false;
    rect = parent->GetRect();
    return true;
}

Rect RectTransform::GetRect() const {
    // Objects out of the scene keep nothing: no epoch dates their rectangles.
    const Scene* scene = IsAttached() ? GetSceneObject().GetScene() : nullptr;
    if (scene == nullptr) return WorkOutRect();
    // One epoch serves the whole scene because a parent's change also alters the rectangles of its
    // stretched descendants.
    if (rectEpoch_ != scene->RectEpoch()) {
        rect_ = WorkOutRect();
        rectEpoch_ = scene->RectEpoch();
    }
    return rect_;
}

void RectTransform::RectChanged() const {
    if (!IsAttached()) return;
    if (Scene* scene = GetSceneObject().GetScene()) scene->RectsChanged();
}

Rect RectTransform::WorkOutRect() const {
    glm::vec2 size = sizeDelta_;
    Rect parent;
    if (ParentRect(parent)) size += parent.size() * (anchorMax_ - anchorMin_);
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    Rect parent;
    if (!ParentRect(parent)) return glm::vec2(0.0f);
    // With parent x from -400 to 400, anchors 0.25 and 0.75 and pivot 0.5, x is -400 + 800 * (0.25
    // + 0.5 * 0.5) = 0.
    return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec3 RectTransform::GetLocalPosition() const {
    glm::vec2 xy = AnchorReference() + anchoredPosition_;
    return {xy.x, xy.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(glm::vec3 position) {
    // The inverse of GetLocalPosition, which adds the same reference point back.
    anchoredPosition_ = glm::vec2(position) - AnchorReference();
    localPosition_.z = position.z;
    PlacementChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect parent;
    float parentSize = ParentRect(parent) ? parent.size()[i] : 0.0f;
    // For a parent 800 wide, anchors 0.25 to 0.75 and size 500, the delta is 500 - 400 = 100;
    // WorkOutRect adds the 400 again.
    float delta = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta_[i] = delta;
    RectChanged();
    PlacementChanged();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Rect rect = GetRect();
    glm::mat4 toWorld = LocalToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(toWorld * glm::vec4(x, y, 0, 1)); };
    return {world(rect.xMin(), rect.yMin()), world(rect.xMin(), rect.yMax()),
            world(rect.xMax(), rect.yMax()), world(rect.xMax(), rect.yMin())};
}

void RectTransform::CopyPlacementFrom(const Transform& other) {
    Transform::CopyPlacementFrom(other);
    if (auto* rect = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = rect->anchorMin_;
        anchorMax_ = rect->anchorMax_;
        pivot_ = rect->pivot_;
        anchoredPosition_ = rect->anchoredPosition_;
        sizeDelta_ = rect->sizeDelta_;
        // Told once, after the last field is in place.
        RectChanged();
        PlacementChanged();
    }
}

}  // namespace zindle
