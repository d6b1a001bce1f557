#pragma once
// Spins its object about the screen axis, for a waiting indicator.

#include "platform/scene/Behaviour.h"

namespace tovrin {

class Wait : public zindle::Behaviour {
  public:
    /// Degrees added every frame: the spin follows the frame rate, not the clock.
    float UpdateAngle = 1.0f;
    /// The current angle; 0 from the start.
    float NowAngle = 0.0f;

    std::string TypeName() const override { return "Wait"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Start() override;
    /// Sets the world rotation, whatever the parents' turn.
    void Update() override;
};

}  // namespace tovrin
