#pragma once
// The AES key and IV the analytics tests configure, and look for in what is sent and logged.

namespace tovrin::test {

inline constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kIv = "fedcba9876543210";

}  // namespace tovrin::test
