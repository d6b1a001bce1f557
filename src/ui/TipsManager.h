#pragma once

#include "core/Base.h"

namespace tovrin {

class TipsManager : public Manager {
  public:
    std::string TypeName() const override { return "TipsManager"; }
};

}  // namespace tovrin
