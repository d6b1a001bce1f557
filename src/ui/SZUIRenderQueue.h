#pragma once

#include "platform/scene/Behaviour.h"

namespace tovrin {

/// Forces the render queue of its object's renderer's shared material (and so of every object
/// sharing that material), at start and every frame while enabled.
class SZUIRenderQueue : public zindle::Behaviour {
  public:
    int renderQueue = 3000;
    /// Disables the component after its first application.
    bool runOnlyOnce = false;

    std::string TypeName() const override { return "SZUIRenderQueue"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

  private:
    void Apply();
};

}  // namespace tovrin
