/*
 * Turns the contents of one script value into the C++ types callers ask for. The kind of a value
 * is the index of the alternative its variant holds, so the Kind enumerators and the variant's
 * alternatives must stay in the same order. Accessors test the kind before reading the variant and
 * end in WrongKind when no conversion applies. A destroyed native object keeps its object kind yet
 * counts as nil, so code that cares about absence has to ask IsNil as well as the kind.
 */
#include "platform/lua/ScriptValue.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/lua/Binding.h"

namespace zindle::lua {

namespace {

// The script side's text for a float: 14 significant digits, and ".0" when it looks integral.
std::string NumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14g", value);
    std::string out = text;
    // Keeps a float distinguishable from an integer: 3.0 prints as "3" and becomes "3.0", while
    // 0.5 and 1e+20 already contain a marker character and stay as they are.
    if (out.find_first_of(".eEn") == std::string::npos) out += ".0";  // n: nan, inf
    return out;
}

}  // namespace

ScriptValue ScriptValue::Bytes(std::string bytes) {
    ScriptValue value(std::move(bytes));
    // The kind remains String; only this flag tells a buffer from text, and equality ignores it.
    value.bytes_ = true;
    return value;
}

ScriptValue ScriptValue::Native(NativeFunction function) {
    ScriptValue value;
    // Copies of the value share this one function object, and equality compares that pointer, so
    // wrapping the same callable twice gives two unequal values.
    value.data_ = std::make_shared<const NativeFunction>(std::move(function));
    return value;
}

bool ScriptValue::IsNil() const {
    if (GetKind() == Kind::Nil) return true;
    return GetKind() == Kind::Object && !std::get<ObjectRef>(data_).IsAlive();
}

bool ScriptValue::Truthy() const {
    if (GetKind() == Kind::Nil) return false;
    return GetKind() != Kind::Boolean || std::get<bool>(data_);
}

// Never returns, which is why callers can end on it without a return statement.
void ScriptValue::WrongKind(const char* wanted) const {
    throw std::logic_error(std::string("script value is ") + KindName() + ", not " + wanted);
}

bool ScriptValue::ConvertToBool() const {
    if (GetKind() == Kind::Boolean) return std::get<bool>(data_);
    if (GetKind() == Kind::Nil) return false;
    WrongKind("boolean");
}

std::int64_t ScriptValue::ConvertToInteger() const {
    if (GetKind() == Kind::Integer) return std::get<std::int64_t>(data_);
    if (GetKind() == Kind::Number) {
        double value = std::get<double>(data_);
        // 2^63: casting anything from there on, or below -2^63, is undefined.
        constexpr double kBound = 9223372036854775808.0;
        // Written as a negated range test because every comparison with NaN is false. The lower
        // bound is inclusive since -2^63 fits, the upper exclusive since 2^63 does not.
        if (!(value >= -kBound && value < kBound)) return 0;  // NaN and infinities too
        return static_cast<std::int64_t>(value);
    }
    WrongKind("integer");
}

double ScriptValue::ConvertToNumber() const {
    if (GetKind() == Kind::Number) return std::get<double>(data_);
    // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
    if (GetKind() == Kind::Integer) return static_cast<double>(std::get<std::int64_t>(data_));
    WrongKind("number");
}

std::string ScriptValue::AsString() const {
    switch (GetKind()) {
        case Kind::String:
            return std::get<std::string>(data_);
        case Kind::Integer:
            return std::to_string(std::get<std::int64_t>(data_));
        case Kind::Number:
            return NumberText(std::get<double>(data_));
        default:
            WrongKind("string");
    }
}

// The view points into this value's own string, so it must not outlive the value or a change to
// it.
std::string_view ScriptValue::StringView() const {
    if (GetKind() != Kind::String) WrongKind("string");
    return std::get<std::string>(data_);
}

ScriptFunction ScriptValue::AsFunction() const {
    // A released function still has this kind and is returned as it is, so the caller must test
    // presence either way.
    if (GetKind() == Kind::Function) return std::get<ScriptFunction>(data_);
    if (IsNil()) return {};
    WrongKind("function");
}

ScriptTable ScriptValue::AsTable() const {
    if (GetKind() == Kind::Table) return std::get<ScriptTable>(data_);
    if (IsNil()) return {};
    WrongKind("table");
}

ScriptReference ScriptValue::AsReference() const {
    switch (GetKind()) {
        case Kind::Table:
            // Copies only the base part, which shares the reference cell: releasing the result
            // also releases the table held here.
            return std::get<ScriptTable>(data_);
        case Kind::Function:
            return std::get<ScriptFunction>(data_);
        case Kind::Reference:
            return std::get<ScriptReference>(data_);
        default:
            if (IsNil()) return {};
            WrongKind("reference");
    }
}

std::vector<ScriptValue> ScriptValue::AsArray() const {
    if (GetKind() == Kind::Array) return std::get<std::vector<ScriptValue>>(data_);
    // Reads the table at the time of the call; later changes to the table do not show in the
    // result.
    if (GetKind() == Kind::Table) return std::get<ScriptTable>(data_).ToArray();
    if (IsNil()) return {};
    WrongKind("array");
}

const std::vector<ScriptValue>& ScriptValue::Elements() const {
    if (GetKind() != Kind::Array) WrongKind("array");
    return std::get<std::vector<ScriptValue>>(data_);
}

Vector2 ScriptValue::AsVector2() const {
    if (GetKind() == Kind::Vector2) return std::get<Vector2>(data_);
    // Drops z, so (1, 2, 3) gives (1, 2); the opposite conversion in AsVector3 fills z with 0.
    if (GetKind() == Kind::Vector3) return Vector2(std::get<Vector3>(data_));
    WrongKind("Vector2");
}

Vector3 ScriptValue::AsVector3() const {
    if (GetKind() == Kind::Vector3) return std::get<Vector3>(data_);
    if (GetKind() == Kind::Vector2) return Vector3(std::get<Vector2>(data_), 0.0f);
    WrongKind("Vector3");
}

Color ScriptValue::AsColor() const {
    if (GetKind() == Kind::Color) return std::get<Color>(data_);
    WrongKind("Color");
}

Quaternion ScriptValue::AsQuaternion() const {
    if (GetKind() == Kind::Quaternion) return std::get<Quaternion>(data_);
    WrongKind("Quaternion");
}

// Does not check that the object is alive; callers test IsAlive before using its address.
const ObjectRef& ScriptValue::AsObject() const {
    if (GetKind() != Kind::Object) WrongKind("object");
    return std::get<ObjectRef>(data_);
}

const NativeFunction& ScriptValue::AsNative() const {
    if (GetKind() != Kind::Native) WrongKind("native function");
    return *std::get<std::shared_ptr<const NativeFunction>>(data_);
}

std::string ScriptValue::KindName() const {
    switch (GetKind()) {
        case Kind::Nil:
            return "nil";
        case Kind::Boolean:
            return "boolean";
        case Kind::Integer:
            return "integer";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Table:
        case Kind::Array:
            return "table";
        case Kind::Function:
        case Kind::Native:
            return "function";
        case Kind::Reference:
            return "userdata";
        case Kind::Object: {
            const ObjectRef& object = std::get<ObjectRef>(data_);
            if (!object.IsAlive()) return "nil";
            // Without a bound class recorded there is no name to give, hence the generic word.
            return object.cls != nullptr ? object.cls->name : "object";
        }
        case Kind::Vector2:
            return "Vector2";
        case Kind::Vector3:
            return "Vector3";
        case Kind::Color:
            return "Color";
        case Kind::Quaternion:
            return "Quaternion";
    }
    return "unknown";
}

bool ScriptValue::operator==(const ScriptValue& other) const {
    // Kinds are not converted for comparison: integer 1 differs from number 1.0. The one match
    // across kinds is nil with a destroyed object.
    if (GetKind() != other.GetKind()) return IsNil() && other.IsNil();
    switch (GetKind()) {
        case Kind::Object: {
            const ObjectRef& a = std::get<ObjectRef>(data_);
            const ObjectRef& b = std::get<ObjectRef>(other.data_);
            return a.isEngine == b.isEngine && a.Address() == b.Address();
        }
        case Kind::Native:
            return std::get<std::shared_ptr<const NativeFunction>>(data_) ==
                   std::get<std::shared_ptr<const NativeFunction>>(other.data_);
        default:
            // Compares the held alternatives; arrays come back through this operator for each
            // element, and a NaN is unequal even to itself.
            return data_ == other.data_;
    }
}

}  // namespace zindle::lua
