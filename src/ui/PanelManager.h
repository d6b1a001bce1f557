#pragma once

#include "core/Base.h"

namespace tovrin {

class PanelManager : public Manager {
  public:
    std::string TypeName() const override { return "PanelManager"; }
};

}  // namespace tovrin
