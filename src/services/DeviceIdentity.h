#pragma once
// What the telemetry client says about the device: its stored identifier and its IPv4 address.

#include <array>
#include <cstdint>
#include <string>

namespace tovrin {

class DeviceIdentity {
  public:
    /// The stored setting "udid"; on first use a new version-4 UUID as 32 lower-case hexadecimal
    /// digits, stored before it is returned.
    static std::string Udid();
    /// The last IPv4 address over the device's interfaces, in listing order; empty for none.
    static std::string LastIPv4();
    /// A new random version-4 GUID in its standard byte order (first three fields
    /// little-endian, the last eight bytes as they are).
    static std::array<std::uint8_t, 16> NewGuidBytes();
};

}  // namespace tovrin
