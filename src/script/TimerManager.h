#pragma once

#include "core/Base.h"

namespace tovrin {

class TimerManager : public Manager {
public:
    std::string TypeName() const override { return "TimerManager"; }
};

}  // namespace tovrin
