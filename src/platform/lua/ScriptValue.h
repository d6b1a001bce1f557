#pragma once
// A value on its way across the script boundary, in either direction.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/lua/ScriptReference.h"
#include "platform/lua/ValueTypes.h"
#include "platform/scene/Object.h"

namespace zindle::lua {

struct ClassInfo;
class CallArgs;

/// A native operation callable from scripts: reads its arguments from CallArgs and hands its
/// results back through CallArgs::Return.
using NativeFunction = std::function<void(CallArgs&)>;

/// A native object as seen by scripts: an engine object held weakly through its handle (absent
/// once destroyed), or a plain native object kept alive by a shared pointer.
struct ObjectRef {
    bool isEngine = true;
    Handle<Object> engine;
    /// Keeps an engine object alive that a script constructed and nothing else owns.
    std::shared_ptr<Object> owned;
    std::shared_ptr<void> plain;
    /// The native type it was handed over as; the bound class is looked up from it (or, for
    /// engine objects, from the object's dynamic type) when it first reaches a script.
    std::type_index type = typeid(void);
    /// The bound class, once the object has been seen by the script side.
    const ClassInfo* cls = nullptr;

    bool IsAlive() const { return isEngine ? static_cast<bool>(engine) : plain != nullptr; }
    /// The address of the object, or nullptr when absent (identity for comparisons).
    const void* Address() const { return isEngine ? engine.Get() : plain.get(); }
    /// The same object (two absent engine objects count as the same).
    bool operator==(const ObjectRef& other) const {
        return isEngine == other.isEngine && Address() == other.Address();
    }
};

/// One script value: nil, boolean, 64-bit integer (exact both ways), double, string (or byte
/// buffer: scripts get a string), held table/function/other references, a native array (a
/// script table of its elements), a native object, a value type, or a native function.
class ScriptValue {
  public:
    enum class Kind {
        Nil,
        Boolean,
        Integer,
        Number,
        String,
        Table,
        Function,
        Reference,
        Object,
        Array,
        Vector2,
        Vector3,
        Color,
        Quaternion,
        Native
    };

    ScriptValue() = default;
    ScriptValue(std::nullptr_t) {}
    ScriptValue(bool value) : data_(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) ScriptValue(I value)
        : data_(static_cast<std::int64_t>(value)) {}
    template <std::floating_point F>
    ScriptValue(F value) : data_(static_cast<double>(value)) {}
    ScriptValue(const char* text) : data_(std::string(text)) {}
    ScriptValue(std::string text) : data_(std::move(text)) {}
    ScriptValue(std::string_view text) : data_(std::string(text)) {}
    ScriptValue(ScriptFunction function) : data_(std::move(function)) {}
    ScriptValue(ScriptTable table) : data_(std::move(table)) {}
    ScriptValue(ScriptReference reference) : data_(std::move(reference)) {}
    ScriptValue(std::vector<ScriptValue> array) : data_(std::move(array)) {}
    ScriptValue(Vector2 value) : data_(value) {}
    ScriptValue(Vector3 value) : data_(value) {}
    ScriptValue(Color value) : data_(value) {}
    ScriptValue(Quaternion value) : data_(value) {}
    ScriptValue(ObjectRef object) : data_(std::move(object)) {}
    /// Any other pointer would silently become a boolean; say what is meant instead.
    template <class T>
    ScriptValue(T*) = delete;

    /// A byte buffer: the script receives a string with exactly these bytes.
    static ScriptValue Bytes(std::string bytes);
    /// An engine object, weakly; nil on the script side once destroyed.
    template <class T>
    static ScriptValue FromHandle(const Handle<T>& handle);
    /// A plain native object, kept alive while scripts or values hold it. An engine object is
    /// held weakly, as by FromHandle.
    template <class T>
    static ScriptValue FromShared(std::shared_ptr<T> object);
    /// An engine object that the script side owns (made by a bound constructor): it lives as long
    /// as the script proxy, and still tests absent once destroyed.
    template <class T>
    static ScriptValue OwnedByScript(std::shared_ptr<T> object);
    /// A native function; scripts receive a callable function.
    static ScriptValue Native(NativeFunction function);

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }
    /// Nil, or a native object that is absent (destroyed engine object).
    bool IsNil() const;
    bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Number; }
    bool IsBytes() const { return bytes_; }
    /// The script side's truth: everything but nil and false.
    bool Truthy() const;

    /// Accessors. Each converts where the script side would (integer <-> number, number ->
    /// string, nil -> false/absent/empty) and throws std::logic_error otherwise.
    bool AsBool() const {
        if (const bool* value = std::get_if<bool>(&data_)) return *value;
        return ConvertToBool();
    }
    /// Numbers are truncated toward zero; those outside the 64-bit range, NaN and infinities
    /// give 0.
    std::int64_t AsInteger() const {
        if (const std::int64_t* value = std::get_if<std::int64_t>(&data_)) return *value;
        return ConvertToInteger();
    }
    double AsNumber() const {
        if (const double* value = std::get_if<double>(&data_)) return *value;
        return ConvertToNumber();
    }
    std::string AsString() const;
    /// The bytes of a string value, without copying; throws for other kinds.
    std::string_view StringView() const;
    ScriptFunction AsFunction() const;
    ScriptTable AsTable() const;
    ScriptReference AsReference() const;
    /// A native array as is; a script table read as its elements 1..n.
    std::vector<ScriptValue> AsArray() const;
    /// The elements of a native array, without copying; throws for other kinds.
    const std::vector<ScriptValue>& Elements() const;
    Vector2 AsVector2() const;
    Vector3 AsVector3() const;
    Color AsColor() const;
    Quaternion AsQuaternion() const;
    const ObjectRef& AsObject() const;
    const NativeFunction& AsNative() const;
    /// Converts through ScriptConvert<T> (platform/lua/ScriptConvert.h).
    template <class T>
    T As() const;

    /// The script kind, for messages: "nil", "boolean", "integer", "number", "string", "table",
    /// "function", "userdata", a bound class name, "Vector3", ...
    std::string KindName() const;

    /// Same kind and value; references and objects by identity; arrays element by element.
    bool operator==(const ScriptValue& other) const;

  private:
    using Data =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, ScriptTable,
                     ScriptFunction, ScriptReference, ObjectRef, std::vector<ScriptValue>, Vector2,
                     Vector3, Color, Quaternion, std::shared_ptr<const NativeFunction>>;
    [[noreturn]] void WrongKind(const char* wanted) const;
    // The accessors' conversions, out of line.
    bool ConvertToBool() const;
    std::int64_t ConvertToInteger() const;
    double ConvertToNumber() const;

    Data data_;
    bool bytes_ = false;
};

template <class T>
ScriptValue ScriptValue::FromHandle(const Handle<T>& handle) {
    ObjectRef ref;
    ref.engine = Handle<Object>(handle);
    ref.type = typeid(T);
    return ScriptValue(std::move(ref));
}

template <class T>
ScriptValue ScriptValue::FromShared(std::shared_ptr<T> object) {
    ObjectRef ref;
    ref.type = typeid(T);
    if constexpr (std::is_base_of_v<Object, T>) {
        ref.engine = Handle<Object>(std::static_pointer_cast<Object>(object));
    } else {
        ref.isEngine = false;
        ref.plain = std::move(object);
    }
    return ScriptValue(std::move(ref));
}

template <class T>
ScriptValue ScriptValue::OwnedByScript(std::shared_ptr<T> object) {
    static_assert(std::is_base_of_v<Object, T>, "only engine objects need an owner");
    ObjectRef ref;
    ref.type = typeid(T);
    ref.engine = Handle<Object>(std::static_pointer_cast<Object>(object));
    ref.owned = std::move(object);
    return ScriptValue(std::move(ref));
}

}  // namespace zindle::lua
