#pragma once
// Date-times handed over by scripts: a table of local calendar fields, as os.date("*t") gives
// ({year, month, day, hour, min, sec}; hour, min and sec default to 0), or a number of seconds
// since 1970-01-01 00:00 universal time, as os.time() gives.

#include <chrono>
#include <cstdint>

#include "platform/lua/ScriptReference.h"

namespace tovrin::bindings {

/// The instant of a local date-time table. Throws zindle::lua::ArgumentError when year, month
/// or day is missing or not a number.
std::chrono::system_clock::time_point DateTimeOf(const zindle::lua::ScriptTable& fields);
/// The instant `seconds` after 1970-01-01 00:00 universal time.
std::chrono::system_clock::time_point DateTimeOf(std::int64_t seconds);

}  // namespace tovrin::bindings
