#pragma once
// The built player and the packed sample game, for tests that run the real program.

#include <string>

namespace tovrin::test {

inline const std::string kPlayer = std::string(TOVRIN_BINARY_DIR) + "/bin/tovrin";
inline const std::string kGame = std::string(TOVRIN_BINARY_DIR) + "/game";

}  // namespace tovrin::test
