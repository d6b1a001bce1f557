#pragma once
// Counts in the packer's summaries: "1 file", "3 files".

#include <cstddef>
#include <string>

namespace tovrin::pack {

inline std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace tovrin::pack
