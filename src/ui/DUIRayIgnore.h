#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace tovrin {

/// Makes the UI element it sits on (and the elements below it in the hierarchy) transparent to
/// pointer hits, so pointer events reach whatever lies beneath.
class DUIRayIgnore : public zindle::Behaviour, public zindle::ui::ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(glm::vec2, const zindle::Camera*) override { return false; }

    std::string TypeName() const override { return "DUIRayIgnore"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace tovrin
