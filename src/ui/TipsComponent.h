#pragma once

#include "platform/scene/Behaviour.h"

namespace tovrin {

/// Stretches its own rectangle to the screen's size in pixels when it starts, anchors kept.
class TipsComponent : public zindle::Behaviour {
  public:
    std::string TypeName() const override { return "TipsComponent"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Start() override;
};

}  // namespace tovrin
