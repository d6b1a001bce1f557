#pragma once

#include "core/Base.h"

namespace tovrin {

class GameManager : public Manager {
public:
    std::string TypeName() const override { return "GameManager"; }
};

}  // namespace tovrin
