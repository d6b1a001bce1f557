#pragma once
// Notes where its object is when it is destroyed: where a flying coin or star ended.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

namespace tovrin::test {

class LandingRecorder : public zindle::Behaviour {
  public:
    explicit LandingRecorder(std::vector<glm::vec3>* landings) : landings_(landings) {}
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnDestroy() override { landings_->push_back(GetTransform().GetPosition()); }

  private:
    std::vector<glm::vec3>* landings_;
};

}  // namespace tovrin::test
