#pragma once
// The touch aim control's class-wide aim state, shared by every stage: the cannon reads it in its
// physics step. The pointer handling that writes it comes with the aim surface itself.

#include <glm/vec3.hpp>

#include "platform/scene/Behaviour.h"

namespace tovrin {

class AimControl : public zindle::Behaviour {
  public:
    /// A touch is down on the aim surface. Kept when a stage ends.
    static bool IsAiming;
    /// World position of the aim marker at the last touch event. Kept when a stage ends.
    static glm::vec3 aimPos;

    std::string TypeName() const override { return "AimControl"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace tovrin
