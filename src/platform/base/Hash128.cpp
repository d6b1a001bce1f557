/*
 * Converts a 16-byte hash to and from hexadecimal text. Parse and ToString use the same byte
 * order, so a parsed hash prints as the same digits in lower case, and Md5Of goes through that
 * text form too.
 */
#include "platform/base/Hash128.h"

#include <algorithm>

#include "platform/base/Digest.h"

namespace zindle {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    // The exact length check keeps every index in the loop within the text.
    if (hex.size() != 32) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = HexValue(hex[2 * i]);
        int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit of a pair is the high half: "4d" gives 4 * 16 + 13 = 77.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Hash128(bytes);
}

Hash128 Hash128::Md5Of(std::string_view bytes) {
    // Md5Hex always yields 32 valid digits.
    return *Parse(Md5Hex(bytes));
}

std::string Hash128::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (std::uint8_t byte : bytes_) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0f]);
    }
    return text;
}

// A default-constructed hash is all zeros and therefore not valid; one nonzero byte is enough to
// make it valid.
bool Hash128::IsValid() const {
    return std::any_of(bytes_.begin(), bytes_.end(), [](std::uint8_t byte) { return byte != 0; });
}

}  // namespace zindle
