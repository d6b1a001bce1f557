#pragma once

#include "core/Base.h"

namespace tovrin {

class ThreadManager : public Manager {
  public:
    std::string TypeName() const override { return "ThreadManager"; }
};

}  // namespace tovrin
