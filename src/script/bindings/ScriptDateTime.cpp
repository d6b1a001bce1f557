/*
 * Turns script date-times into Unix seconds and then into the local 32-bit timestamp. Fields are
 * checked and bounded first, the C calendar functions do the conversion, and both script forms end
 * in the same LocalTimestamp call.
 */
#include "script/bindings/ScriptDateTime.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "core/LocalTimestamp.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptFunction.h"

namespace tovrin::bindings {

namespace {

// Far beyond any date the local timestamp can tell apart, and small enough that the calendar
// arithmetic on them cannot overflow an int or a 64-bit time_t.
constexpr double kFieldLimit = 1e7;

int Field(const zindle::lua::ScriptTable& fields, const char* key, bool required) {
    const zindle::lua::ScriptValue value = fields.Get(key);
    if (value.IsNumber()) {
        const double number = value.AsNumber();
        if (std::isnan(number))
            throw zindle::lua::ArgumentError(std::string("date-time field ") + key + " is nan");
        // Fractions are cut toward zero, so 3.9 gives 3. Clamping comes before the cast because
        // converting an out-of-range double to int is undefined.
        return static_cast<int>(std::clamp(std::trunc(number), -kFieldLimit, kFieldLimit));
    }
    if (value.IsNil() && !required) return 0;
    throw zindle::lua::ArgumentError(std::string("date-time field ") + key + " is " +
                                     value.KindName());
}

}  // namespace

std::int64_t UnixSecondsOf(const zindle::lua::ScriptTable& fields) {
    std::tm local{};
    const int year = Field(fields, "year", true);
    // The C calendar counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = Field(fields, "month", true) - 1;
    local.tm_mday = Field(fields, "day", true);
    local.tm_hour = Field(fields, "hour", false);
    local.tm_min = Field(fields, "min", false);
    local.tm_sec = Field(fields, "sec", false);
    local.tm_isdst = -1;  // the zone's own rule for that date
    errno = 0;
    const std::time_t seconds = std::mktime(&local);
    // -1 is also the valid second before the epoch, so errno, cleared above, tells failure apart.
    if (seconds == static_cast<std::time_t>(-1) && errno != 0) {
        return year < 1970 ? std::numeric_limits<std::int64_t>::min()
                           : std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(seconds);
}

std::int32_t ScriptTimestampOf(const zindle::lua::ScriptTable& fields) {
    return LocalTimestamp::OfUnixSeconds(UnixSecondsOf(fields));
}

std::int32_t ScriptTimestampOf(std::int64_t unixSeconds) {
    return LocalTimestamp::OfUnixSeconds(unixSeconds);
}

}  // namespace tovrin::bindings
