#pragma once
// Settings shared by a UI subtree: its opacity, whether it reacts, whether it takes hits.

#include "platform/scene/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace zindle::ui {

/// Applies to its object and every object below. Groups nest: alphas multiply and any group
/// that is not interactable (or does not block raycasts) switches that off below it, up to and
/// including a group with ignoreParentGroups, above which groups are not consulted. A disabled
/// group counts as absent.
class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
  public:
    /// Opacity multiplied into every graphic below; clamped to 0 … 1 (not a number: 0).
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    /// Whether selectables (buttons...) below react.
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    /// Whether graphics below can be hit by the pointer.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    /// Answers blocksRaycasts.
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) override;

    /// The product of the alphas of the enabled groups on `object` and its ancestors.
    static float GroupAlpha(const SceneObject& object);
    /// Whether no enabled group on `object` or its ancestors forbids interaction.
    static bool GroupsAllowInteraction(const SceneObject& object);

    std::string TypeName() const override { return "CanvasGroup"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace zindle::ui
