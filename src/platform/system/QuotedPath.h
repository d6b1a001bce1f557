#pragma once
// File names in settings messages, quoted so empty or spaced names stay visible.

#include <filesystem>
#include <string>

namespace zindle {

inline std::string QuotedPath(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

}  // namespace zindle
