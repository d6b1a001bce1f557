#pragma once
// Date-times handed over by scripts: a table of local calendar fields, as os.date("*t") gives
// ({year, month, day, hour, min, sec}; hour, min and sec default to 0), or a number of seconds
// since 1970-01-01 00:00 universal time, as os.time() gives. Both are kept as Unix seconds: a
// clock's time point would overflow for dates a script may well pass.

#include <cstdint>

#include "platform/lua/ScriptReference.h"

namespace tovrin::bindings {

/// The Unix seconds of a local date-time table. Throws zindle::lua::ArgumentError when year,
/// month or day is missing or not a number. Dates beyond what the calendar functions reach give
/// the nearest end of the 64-bit range instead.
std::int64_t UnixSecondsOf(const zindle::lua::ScriptTable& fields);

/// The scripts' `ConvertDateTimeInt` (of GameManager, GameTools and RewardedVideoMgr): the local
/// timestamp of a date-time table or of Unix seconds, saturating for any date.
std::int32_t ScriptTimestampOf(const zindle::lua::ScriptTable& fields);
std::int32_t ScriptTimestampOf(std::int64_t unixSeconds);

}  // namespace tovrin::bindings
