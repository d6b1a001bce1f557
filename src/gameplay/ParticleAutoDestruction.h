#pragma once
// Removes an effect object (an explosion) once every particle system on it is done.

#include <vector>

#include "platform/scene/Behaviour.h"

namespace zindle {
class ParticleSystem;
}

namespace tovrin {

class ParticleAutoDestruction : public zindle::Behaviour {
  public:
    std::string TypeName() const override { return "ParticleAutoDestruction"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    /// Collects the active systems of the object and its descendants.
    void Start() override;
    /// Destroys the object once none of them is alive (at once when there are none).
    void Update() override;

  private:
    std::vector<zindle::Handle<zindle::ParticleSystem>> systems;
};

}  // namespace tovrin
