#pragma once
// Random identifiers: the device's stored identifier and the telemetry record ids start here.

#include <array>
#include <cstdint>

namespace tovrin {

/// A new version-4 UUID (RFC 4122 variant) as its 16 bytes in text order.
std::array<std::uint8_t, 16> RandomUuidBytes();

}  // namespace tovrin
