#pragma once

#include "core/Base.h"

namespace tovrin {

class LuaManager : public Manager {
public:
    std::string TypeName() const override { return "LuaManager"; }
};

}  // namespace tovrin
