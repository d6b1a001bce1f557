#pragma once
// Strict readers of the fields of the game's messages: a value of the wrong kind, out of range
// or holding a control character is refused, never stored in a changed form.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace tovrin::stats {

using Json = nlohmann::ordered_json;

/// Why a message was refused: a short name for counting and the reason for the log and reply.
struct Refusal {
    std::string code;
    std::string reason;
};

/// A string field without control characters.
std::string TextField(const Json& object, const char* field);
/// An integer field that fits a signed 64-bit integer.
std::int64_t IntegerField(const Json& object, const char* field);
/// A decimal integer text: an optional "-" and digits only, within 64 bits. `what` names it.
std::int64_t DecimalText(const std::string& text, const char* what);
/// An object field.
const Json& ObjectField(const Json& object, const char* field);

}  // namespace tovrin::stats
