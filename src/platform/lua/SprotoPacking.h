// The zero packing of sproto.core: 8-byte groups, each led by a mask of its non-zero bytes; runs
// of groups with (nearly) no zero bytes are copied raw behind a 0xff mask and a count.

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zindle::lua {

std::string SprotoPack(std::string_view bytes);
/// The unpacked bytes (a multiple of 8 long), or nothing when the input is cut short.
std::optional<std::string> SprotoUnpack(std::string_view packed);

}  // namespace zindle::lua
