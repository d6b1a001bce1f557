// JsonObject: JSON objects and arrays for scripts, read and written member by member. Plain
// values cross as script values; a member object or array comes back as a view into the same
// document, and a JsonObject written into another is copied.

#include <cmath>
#include <optional>
#include <tuple>

#include "platform/lua/ScriptHost.h"
#include "script/JsonObject.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::lua::ScriptValue;
using Json = JsonObject::Json;

// Converts a member found in `owner`. `step` is the key or index that led to it, which View needs
// to open a nested object or array. A missing member and a JSON null both come back as nil; for
// keys, Has tells them apart because it tests only the pointer.
ScriptValue ToScript(const JsonObject& owner, const Json* value, auto step) {
    if (value == nullptr || value->is_null()) return {};
    if (value->is_structured()) return ScriptValue::FromShared(owner.View(step));
    if (value->is_boolean()) return ScriptValue(value->get<bool>());
    // This test must come before is_number_integer, which nlohmann's library also answers true for
    // unsigned numbers; reading a large one as int64 would turn it negative.
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        // Script integers are signed 64-bit. 9223372036854775807 still crosses as an integer;
        // 9223372036854775808 is one too many and takes the line below.
        if (number <= static_cast<std::uint64_t>(INT64_MAX)) {
            return ScriptValue(static_cast<std::int64_t>(number));
        }
        // A double keeps the size but not each digit: 18446744073709551615 arrives as
        // 18446744073709551616.
        return ScriptValue(static_cast<double>(number));
    }
    if (value->is_number_integer()) return ScriptValue(value->get<std::int64_t>());
    if (value->is_number_float()) return ScriptValue(value->get<double>());
    // Only strings are expected to get this far; get<std::string> throws on another kind.
    return ScriptValue(value->get<std::string>());
}

// Builds the JSON value that Set and Add store. It runs to its end before they touch the document,
// so a refused value leaves the document as it was. nil becomes a JSON null; taking a member out
// is the work of Remove.
Json FromScript(const ScriptValue& value) {
    using Kind = ScriptValue::Kind;
    switch (value.GetKind()) {
        case Kind::Nil:
            return nullptr;
        case Kind::Boolean:
            return value.AsBool();
        case Kind::Integer:
            return value.AsInteger();
        case Kind::Number:
            // JSON has no notation for these numbers, so a script's 1/0 is refused here, where the
            // error points at the write, rather than being lost when the text is made.
            if (!std::isfinite(value.AsNumber())) {
                throw zindle::lua::ArgumentError("JSON holds no infinite or NaN numbers");
            }
            return value.AsNumber();
        case Kind::String:
            return std::string(value.StringView());
        default:
            // Whatever is not a plain value must be a JsonObject. A table or function converts to
            // null and ends in the error below, which names its kind.
            if (auto* object = zindle::lua::ScriptConvert<JsonObject*>::From(value)) {
                // The result is a separate Json, so later changes to the source object do not show
                // in the document it was written into, and an object can be added to itself
                // without forming a cycle.
                return object->Value();
            }
            throw zindle::lua::ArgumentError(
                "a JSON value is nil, a boolean, a number, a text or a JsonObject, not " +
                value.KindName());
    }
}

// One of the two results is set: the object with no error, or no object with the parser's message.
// Bad text does not throw, so a script has to test the first result before using it.
std::tuple<std::shared_ptr<JsonObject>, std::optional<std::string>> Parse(const std::string& text) {
    std::string error;
    auto parsed = JsonObject::Parse(text, error);
    if (!parsed) return {nullptr, error};
    return {parsed, std::nullopt};
}

}  // namespace

// Get, Set and Remove each come in two forms, chosen by whether the script passes a text key or an
// integer index. Get pairs the lookup with the same key or index as the step for ToScript; the two
// must match, or a nested value would open at the wrong place. A negative indent to ToText counts
// as 0.
void RegisterJsonObject(ScriptHost& host) {
    using J = JsonObject;
    host.Module(zindle::lua::kGlobalModule)
        .Class<J>("JsonObject")
        .Constructor<>()
        .StaticMethod("NewArray", &J::NewArray)
        .StaticMethod("Parse", &Parse)
        .Method("Get", [](const J& self,
                          const std::string& key) { return ToScript(self, self.Find(key), key); })
        .Method("Get", [](const J& self,
                          std::int64_t index) { return ToScript(self, self.At(index), index); })
        .Method("Set", [](J& self, const std::string& key,
                          const ScriptValue& value) { self.Set(key, FromScript(value)); })
        .Method("Set", [](J& self, std::int64_t index,
                          const ScriptValue& value) { self.Set(index, FromScript(value)); })
        .Method("Add", [](J& self, const ScriptValue& value) { self.Add(FromScript(value)); })
        .Method("Remove", static_cast<bool (J::*)(const std::string&)>(&J::Remove))
        .Method("Remove", static_cast<bool (J::*)(std::int64_t)>(&J::Remove))
        .Method("Has",
                [](const J& self, const std::string& key) { return self.Find(key) != nullptr; })
        .Method("Keys", &J::Keys)
        .Method("ToText", [](const J& self) { return self.ToText(); })
        .Method("ToText",
                [](const J& self, int indent) { return self.ToText(std::max(indent, 0)); })
        .ReadOnly("Count", [](const J& self) { return static_cast<std::int64_t>(self.Count()); })
        .ReadOnly("IsArray", &J::IsArray);
}

}  // namespace tovrin::bindings
