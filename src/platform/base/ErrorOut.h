#pragma once
// Loaders report a failure through an optional string the caller may leave out.

#include <string>
#include <utility>

namespace zindle {

/// Writes `text` into `*error` when the caller asked for the reason.
inline void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace zindle
