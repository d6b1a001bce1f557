#pragma once

#include "core/Base.h"

namespace tovrin {

class NetworkManager : public Manager {
public:
    std::string TypeName() const override { return "NetworkManager"; }
};

}  // namespace tovrin
