#pragma once
// ASCII lower-casing, for bundle names, script folders and the application name.

#include <algorithm>
#include <cctype>
#include <string>

namespace tovrin {

inline std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace tovrin
