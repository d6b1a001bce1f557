#pragma once
// The local timestamp: seconds of a local date-time since the local epoch, 1970-01-01 00:00:00
// taken as universal time and moved into the device's zone with that zone's offset on that date.
// During summer time it is one hour more than the Unix time.

#include <chrono>
#include <cstdint>

namespace tovrin {

struct LocalTimestamp {
    /// The local timestamp of the instant, saturated to a signed 32-bit integer.
    static std::int32_t Of(std::chrono::system_clock::time_point instant);
    /// The local timestamp of the instant `unixSeconds` after 1970-01-01 00:00 universal time,
    /// saturated the same way; any 64-bit count, without overflow.
    static std::int32_t OfUnixSeconds(std::int64_t unixSeconds);
    /// Of(the current time).
    static std::int32_t Now();
};

}  // namespace tovrin
