/*
 * Turns colour text into four floats. A leading '#' sends the rest to the hexadecimal parser; any
 * other text is lower-cased and looked up in a fixed table of names. Failure travels as nullopt,
 * which ParseOrClear replaces with transparent black.
 */
#include "platform/base/ColorUtility.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace zindle {

namespace {

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; ParseHex relies on the
// negative value to reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be stored in lower case, because the lookup lowers only the caller's text. The array
// size is spelled out and has to grow with a new entry.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160.0f / 255, 1}},
    {"lightblue", {173.0f / 255, 216.0f / 255, 230.0f / 255, 1}},
    {"purple", {128.0f / 255, 0, 128.0f / 255, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}},
    {"grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
    {"gray", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165.0f / 255, 0, 1}},
    {"brown", {165.0f / 255, 42.0f / 255, 42.0f / 255, 1}},
    {"maroon", {128.0f / 255, 0, 0, 1}},
    {"green", {0, 128.0f / 255, 0, 1}},
    {"olive", {128.0f / 255, 128.0f / 255, 0, 1}},
    {"navy", {0, 0, 128.0f / 255, 1}},
    {"teal", {0, 128.0f / 255, 128.0f / 255, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
}};

std::optional<Color> ParseHex(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    // Alpha starts at 1, so the forms with three or six digits, which fill only three channels,
    // come out opaque.
    std::array<float, 4> channels{0, 0, 0, 1};
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    // "f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0; "ff8800" reaches the same bytes by pairs, as
    // 8 * 16 + 8 = 136.
    for (std::size_t c = 0; c < count; ++c) {
        // A short form digit d stands for the byte dd.
        const int byte = shortForm ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
        channels[c] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return ParseHex(text.substr(1));
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& named : kNamedColors) {
        if (named.name == lower) return named.color;
    }
    return std::nullopt;
}

Color ColorUtility::ParseOrClear(std::string_view text) {
    return TryParseHtmlString(text).value_or(Color::Clear());
}

}  // namespace zindle
