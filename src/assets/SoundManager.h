#pragma once

#include "core/Base.h"

namespace tovrin {

class SoundManager : public Manager {
  public:
    std::string TypeName() const override { return "SoundManager"; }
};

}  // namespace tovrin
