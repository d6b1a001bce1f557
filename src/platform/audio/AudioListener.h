#pragma once
// Marks the object whose position the listener hears from. At most one should be enabled.

#include "platform/scene/Behaviour.h"

namespace zindle {

class AudioListener : public Behaviour {
  public:
    std::string TypeName() const override { return "AudioListener"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace zindle
