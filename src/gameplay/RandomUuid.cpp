/*
 * Draws sixteen random bytes and stamps the UUID version and variant bits over them.
 */
#include "gameplay/RandomUuid.h"

#include <random>

namespace tovrin {

std::array<std::uint8_t, 16> RandomUuidBytes() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
    // Keeps the low four bits: 0xB7 becomes 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return bytes;
}

}  // namespace tovrin
