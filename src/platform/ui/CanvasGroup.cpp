#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace zindle::ui {

void CanvasGroup::setAlpha(float alpha) {
    alpha_ = alpha == alpha ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}

bool CanvasGroup::IsRaycastLocationValid(glm::vec2, const Camera*) {
    return blocksRaycasts_;
}

namespace {

/// Calls `visit` with every enabled group from `object` upward, nearest first, until one
/// ignores its parents (that one included) or `visit` returns false.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
    for (const Transform* node = &object.GetTransform(); node != nullptr;
         node = node->ParentPtr()) {
        for (auto& group : node->GetSceneObject().GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) continue;
            if (!visit(*group) || group->ignoreParentGroups()) return;
        }
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        allowed = group.interactable();
        return allowed;
    });
    return allowed;
}

}  // namespace zindle::ui
