#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace tovrin {

/// Hides its object (and what lies below it in the hierarchy) from pointer hit tests, so the
/// drop targets under a dragged card receive the pointer.
class CIgnoreRayCast : public zindle::Behaviour, public zindle::ui::ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(glm::vec2, const zindle::Camera*) override { return false; }

    std::string TypeName() const override { return "CIgnoreRayCast"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace tovrin
