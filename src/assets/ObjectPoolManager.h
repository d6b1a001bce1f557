#pragma once

#include "core/Base.h"

namespace tovrin {

class ObjectPoolManager : public Manager {
public:
    std::string TypeName() const override { return "ObjectPoolManager"; }
};

}  // namespace tovrin
