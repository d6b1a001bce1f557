#pragma once

#include <string>

namespace tovrin {

/// The data of one role card.
struct CLocalCharInfo {
    int ID = 0;
    std::string Name;
    bool operator==(const CLocalCharInfo&) const = default;
};

}  // namespace tovrin
