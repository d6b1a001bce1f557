#pragma once
// The start-up behaviour: where control passes from the engine to the program.

#include "platform/scene/Behaviour.h"

namespace tovrin {

class Main : public zindle::Behaviour {
  public:
    std::string TypeName() const override { return "Main"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    /// Starts the social SDK.
    void Awake() override;
    /// Starts up the facade, which creates the managers and so begins the boot.
    void Start() override;
    /// Copies the pause state into the advert-playing flag, so play stands still while paused.
    void OnApplicationPause(bool paused) override;
};

}  // namespace tovrin
