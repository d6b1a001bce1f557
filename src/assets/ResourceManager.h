#pragma once

#include "core/Base.h"

namespace tovrin {

class ResourceManager : public Manager {
public:
    std::string TypeName() const override { return "ResourceManager"; }
};

}  // namespace tovrin
