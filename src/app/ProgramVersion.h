#pragma once
// The version both programs print for --version: the built-in content version name.

namespace tovrin::app {

inline constexpr const char* kProgramVersion = "1.0.3";

}  // namespace tovrin::app
