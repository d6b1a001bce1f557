/*
 * Looks a field up, checks its kind and only then its value, throwing a Refusal at the first check
 * that fails. Refusal is a plain struct, not a std::exception, so callers must catch it by its own
 * type.
 */
#include "stats/MessageFields.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tovrin::stats {

namespace {

// Returns a reference into `object`, which must outlive it. A JSON null is refused like any other
// wrong kind.
const Json& Field(const Json& object, const char* field, bool ok(const Json&), const char* kind) {
    auto found = object.find(field);
    if (found == object.end() || !ok(*found))
        throw Refusal{"missing_field",
                      std::string("the field ") + field + " is missing or not " + kind};
    return *found;
}

}  // namespace

std::string TextField(const Json& object, const char* field) {
    const auto& value = Field(
        object, field, [](const Json& v) { return v.is_string(); }, "a string");
    const auto& text = value.get_ref<const std::string&>();
    // The unsigned type lets UTF-8 bytes of 0x80 and above through, while a tab (0x09) is refused.
    // Empty text passes.
    if (std::any_of(text.begin(), text.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        throw Refusal{"control_character",
                      std::string("the field ") + field + " holds a control character"};
    return text;
}

std::int64_t IntegerField(const Json& object, const char* field) {
    const auto& value = Field(
        object, field, [](const Json& v) { return v.is_number_integer(); }, "an integer");
    // The JSON library keeps non-negative numbers as unsigned, so 9223372036854775808 reaches this
    // check; get<std::int64_t> would turn it negative.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw Refusal{"out_of_range",
                      std::string("the field ") + field + " is beyond a signed 64-bit integer"};
    return value.get<std::int64_t>();
}

std::int64_t DecimalText(const std::string& text, const char* what) {
    // A lone "-", "+5" and " 5" are refused; "007" passes as 7.
    const bool negative = !text.empty() && text.front() == '-';
    const auto digits = std::string_view(text).substr(negative ? 1 : 0);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw Refusal{"not_decimal", std::string(what) + " is not a decimal integer"};
    std::int64_t value = 0;
    // The text is known to be digits by now, so a failure here can only mean overflow.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw Refusal{"out_of_range", std::string(what) + " is beyond a signed 64-bit integer"};
    return value;
}

const Json& ObjectField(const Json& object, const char* field) {
    return Field(
        object, field, [](const Json& v) { return v.is_object(); }, "an object");
}

}  // namespace tovrin::stats
