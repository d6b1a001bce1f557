/*
 * Turns an instant into a 32-bit count of seconds, shifted by how far the local zone's offset at
 * that instant differs from its offset at the Unix epoch.
 */
#include "core/LocalTimestamp.h"

#include <ctime>
#include <limits>

namespace tovrin {

namespace {

long ZoneOffsetSeconds(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return local.tm_gmtoff;
}

}  // namespace

std::int32_t LocalTimestamp::Of(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    // The cast truncates toward zero, so half a second before the epoch gives 0.
    return OfUnixSeconds(duration_cast<seconds>(instant.time_since_epoch()).count());
}

std::int32_t LocalTimestamp::OfUnixSeconds(std::int64_t unixSeconds) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Zone offsets stay within a day, so anything further out saturates whatever the zone.
    constexpr std::int64_t day = 24 * 3600;
    if (unixSeconds <= lowest - 2 * day) return static_cast<std::int32_t>(lowest);
    if (unixSeconds >= highest + 2 * day) return static_cast<std::int32_t>(highest);
    // With an offset of 7200 at the instant and 3600 at the epoch, 1700000000 becomes 1700003600.
    const std::int64_t local = unixSeconds +
                               ZoneOffsetSeconds(static_cast<std::time_t>(unixSeconds)) -
                               ZoneOffsetSeconds(0);
    // Values inside the two-day margin can still leave the 32-bit range, so the sum is clamped
    // again.
    return static_cast<std::int32_t>(local < lowest ? lowest : local > highest ? highest : local);
}

std::int32_t LocalTimestamp::Now() {
    return Of(std::chrono::system_clock::now());
}

}  // namespace tovrin
