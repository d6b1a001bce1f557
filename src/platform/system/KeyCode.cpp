/*
 * Converts between key codes and their text names through one table indexed by the enumerator's
 * value, so the order of the table decides both directions.
 */
#include "platform/system/KeyCode.h"

namespace zindle {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    // clang-format off
    "Escape", "Return", "Space", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash",
    // clang-format on
};

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value becomes a huge unsigned index, so this one comparison covers both ends of
    // the range.
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<KeyCode> KeyByName(std::string_view name) {
    // The match is exact and case sensitive: "escape" finds nothing, and neither does the "?" that
    // KeyName gives for an unknown code.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace zindle
