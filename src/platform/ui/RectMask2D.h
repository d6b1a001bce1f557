#pragma once
// Clips the UI below it to its own rectangle, for the pointer as for drawing.

#include "platform/scene/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace zindle::ui {

/// Graphics below this object are hit only inside its rectangle. A renderer clips them to
/// the rectangle's world corners (RectTransform::GetWorldCorners of this object).
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
  public:
    /// Whether the point lies in this object's rectangle; true without a RectTransform.
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) override;

    std::string TypeName() const override { return "RectMask2D"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace zindle::ui
