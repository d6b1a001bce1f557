#pragma once

#include "core/Base.h"

namespace tovrin {

/// The socket layer's manager. The start-up command never creates it, so nothing reaches it.
class NetworkManager : public Manager {
  public:
    void OnInit() {}
    void Unload() {}
    std::string TypeName() const override { return "NetworkManager"; }
};

}  // namespace tovrin
