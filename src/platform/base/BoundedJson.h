#pragma once
// Parsing JSON that comes from outside (scripts, replies, files) with a bound on its nesting.

#include <string_view>

namespace zindle {

/// Arrays and objects nested deeper than this are refused. Copying, comparing and writing a
/// document recurse once per level, so a deeper one from outside could overflow the stack; no
/// document of the system's own comes near.
inline constexpr int kMaxJsonNesting = 500;

/// Parses `text` into a JSON value of type `JsonT` (nlohmann's json or ordered_json) without
/// throwing. Malformed text, and text nesting arrays and objects deeper than `maxNesting`, give
/// a discarded value (`is_discarded()`); `tooDeep`, when given, tells the second case apart.
template <class JsonT>
JsonT ParseBoundedJson(std::string_view text, bool* tooDeep = nullptr,
                       int maxNesting = kMaxJsonNesting) {
    bool deep = false;
    // The parser keeps its own stack; the depth it reports is that of the enclosing value.
    auto limit = [&deep, maxNesting](int depth, typename JsonT::parse_event_t event, JsonT&) {
        if ((event == JsonT::parse_event_t::object_start ||
             event == JsonT::parse_event_t::array_start) &&
            depth >= maxNesting)
            deep = true;
        return !deep;
    };
    JsonT value;
    try {
        value = JsonT::parse(text.begin(), text.end(), limit, true);
    } catch (const typename JsonT::exception&) {
        value = JsonT(JsonT::value_t::discarded);
    }
    if (deep) value = JsonT(JsonT::value_t::discarded);
    if (tooDeep != nullptr) *tooDeep = deep;
    return value;
}

}  // namespace zindle
