#include "script/bindings/ScriptDateTime.h"

#include <ctime>
#include <string>

#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptFunction.h"

namespace tovrin::bindings {

namespace {

int Field(const zindle::lua::ScriptTable& fields, const char* key, bool required) {
    const zindle::lua::ScriptValue value = fields.Get(key);
    if (value.IsNumber()) return static_cast<int>(value.AsInteger());
    if (value.IsNil() && !required) return 0;
    throw zindle::lua::ArgumentError(std::string("date-time field ") + key + " is " +
                                     value.KindName());
}

}  // namespace

std::chrono::system_clock::time_point DateTimeOf(const zindle::lua::ScriptTable& fields) {
    std::tm local{};
    local.tm_year = Field(fields, "year", true) - 1900;
    local.tm_mon = Field(fields, "month", true) - 1;
    local.tm_mday = Field(fields, "day", true);
    local.tm_hour = Field(fields, "hour", false);
    local.tm_min = Field(fields, "min", false);
    local.tm_sec = Field(fields, "sec", false);
    local.tm_isdst = -1;  // the zone's own rule for that date
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::chrono::system_clock::time_point DateTimeOf(std::int64_t seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

}  // namespace tovrin::bindings
