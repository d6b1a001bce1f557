#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "core/Util.h"
#include "platform/lua/ScriptError.h"
#include "platform/resource/Resources.h"
#include "script/LuaManager.h"

namespace tovrin {

using zindle::lua::ScriptValue;

Util::ScriptResults Util::CallMethod(const std::string& module, const std::string& func,
                                     const std::vector<ScriptValue>& args) {
    auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    if (!scripts) return std::nullopt;
    return scripts->CallFunction(module + "." + func, args);
}

void Util::ClearMemory() {
    // Native memory is freed as it goes; there is no collector to run first.
    zindle::Resources::UnloadUnusedAssets();
    if (auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua)) {
        scripts->LuaGC();
    }
}

namespace {

// The standard numeric conversion to an integer of the given range: numbers round to nearest
// with halves to even, booleans are 1 or 0, texts must hold a whole decimal number.
std::optional<std::int64_t> ToInteger(const ScriptValue& o, std::int64_t lowest,
                                      std::int64_t highest) {
    switch (o.GetKind()) {
        case ScriptValue::Kind::Boolean:
            return o.AsBool() ? 1 : 0;
        case ScriptValue::Kind::Integer: {
            const auto value = o.AsInteger();
            if (value < lowest || value > highest) return std::nullopt;
            return value;
        }
        case ScriptValue::Kind::Number: {
            const double rounded = std::nearbyint(o.AsNumber());
            // Below -lowest, a power of two and exact as a double: `highest` as a double may
            // round up to it, and 2^63 is no int64.
            if (!(rounded >= static_cast<double>(lowest) &&
                  rounded < -static_cast<double>(lowest))) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(rounded);
        }
        case ScriptValue::Kind::String: {
            const std::string text = o.AsString();
            const char* begin = text.c_str();
            while (*begin == ' ' || *begin == '\t') ++begin;
            char* end = nullptr;
            errno = 0;
            const long long value = std::strtoll(begin, &end, 10);
            while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
            if (end == begin || *end != '\0' || errno == ERANGE) return std::nullopt;
            if (value < lowest || value > highest) return std::nullopt;
            return value;
        }
        default:
            return std::nullopt;
    }
}

// An argument error, so that scripts see it as the host's error naming Util and the method.
[[noreturn]] void CannotConvert(const ScriptValue& o, const char* target) {
    throw zindle::lua::ArgumentError("cannot convert a " + o.KindName() + " to " + target);
}

}  // namespace

std::optional<std::int32_t> Util::TryInt(const ScriptValue& o) {
    auto value = ToInteger(o, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::int32_t Util::Int(const ScriptValue& o) {
    auto value = TryInt(o);
    if (!value) CannotConvert(o, "an integer");
    return *value;
}

std::int64_t Util::Long(const ScriptValue& o) {
    auto value = ToInteger(o, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max());
    if (!value) CannotConvert(o, "a long integer");
    return *value;
}

float Util::Float(const ScriptValue& o) {
    double value = 0;
    switch (o.GetKind()) {
        case ScriptValue::Kind::Boolean:
            value = o.AsBool() ? 1 : 0;
            break;
        case ScriptValue::Kind::Integer:
        case ScriptValue::Kind::Number:
            value = o.AsNumber();
            break;
        case ScriptValue::Kind::String: {
            const std::string text = o.AsString();
            char* end = nullptr;
            value = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0') CannotConvert(o, "a float");
            break;
        }
        default:
            CannotConvert(o, "a float");
    }
    const double single = static_cast<float>(value);
    return static_cast<float>(std::nearbyint(single * 100.0) / 100.0);
}

}  // namespace tovrin
