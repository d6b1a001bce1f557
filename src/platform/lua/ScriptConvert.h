/*
 * Carries values across the boundary between native code and scripts: a ScriptConvert
 * specialisation scores a script value against a native type, builds the native value from it, and
 * turns native values back. Match is meant to run before From, since many From functions check
 * little themselves. Bound objects go through the detail helpers, which keep engine objects,
 * reached by handle, apart from plain objects, held by shared pointer. The ScriptFunction calls at
 * the end convert arguments the same way, but when all of them are booleans, numbers or
 * enumerations they travel as PlainArg, with no ScriptValue built.
 */
#pragma once
// Conversion between native types and script values, and the matching that overload choice
// uses. Specialise ScriptConvert for a new native type to make it cross the boundary.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/base/Color.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptValue.h"
#include "platform/scene/Object.h"

namespace zindle::lua {

/// How well a script value fits a native parameter. Overload choice sums the scores of the
/// arguments and takes the best; no match in any argument rules an overload out.
enum MatchScore : int { kNoMatch = 0, kLossy = 1, kConvertible = 2, kExact = 3 };

/// Names native types for messages; the host's class registry knows the bound class names.
class TypeNamer {
  public:
    virtual ~TypeNamer() = default;
    // The Name functions ask with typeid(T), which ignores top-level const, so T and const T give
    // the same name.
    virtual std::string NameOf(std::type_index type) const = 0;
};

namespace detail {

/// The plain object of `ref` seen as the bound class of native type `target`, or nullptr when it
/// is not one (walks the bound base classes).
void* CastPlainObject(const ObjectRef& ref, std::type_index target);

// Scores by the object's dynamic class: an object whose class is T itself gives 3, one of a class
// derived from T gives 2, so the overload naming the closer class wins. `nullable` is true for
// pointers and handles, where nil has a meaning, and false for objects taken by value.
template <class T>
int MatchEngineObject(const ScriptValue& value, bool nullable) {
    if (value.IsNil()) return nullable ? kConvertible : kNoMatch;
    if (value.GetKind() != ScriptValue::Kind::Object || !value.AsObject().isEngine) return kNoMatch;
    Object* object = value.AsObject().engine.Get();
    // Also turns away a destroyed object: its handle gives nullptr, and so does the cast. It must
    // come before the typeid below, which throws std::bad_typeid for a null pointer.
    if (dynamic_cast<T*>(object) == nullptr) return kNoMatch;
    return typeid(*object) == typeid(T) ? kExact : kConvertible;
}

// The same scores as MatchEngineObject, but the class comes from the type recorded in the
// reference, because a plain object may have no virtual functions for dynamic_cast to use. Engine
// objects are refused here, as plain ones are refused there.
template <class T>
int MatchPlainObject(const ScriptValue& value, bool nullable) {
    if (value.IsNil()) return nullable ? kConvertible : kNoMatch;
    if (value.GetKind() != ScriptValue::Kind::Object || value.AsObject().isEngine) return kNoMatch;
    const ObjectRef& ref = value.AsObject();
    if (ref.type == typeid(T)) return kExact;
    return CastPlainObject(ref, typeid(T)) != nullptr ? kConvertible : kNoMatch;
}

/// The object of `ref` as a T*, nullptr when destroyed or of another class.
template <class T>
T* ObjectRefPointer(const ObjectRef& ref) {
    // `isEngine` tells which of the two holders is in use, so it is tested before either is read.
    if constexpr (std::is_base_of_v<Object, T>) {
        return ref.isEngine ? dynamic_cast<T*>(ref.engine.Get()) : nullptr;
    } else {
        if (ref.isEngine) return nullptr;
        // The void pointer may be cast straight to T only because the recorded type is exactly T.
        // For a base class the address can differ, for example with a second base, so
        // CastPlainObject has to supply the pointer.
        if (ref.type == typeid(T)) return static_cast<T*>(ref.plain.get());
        return static_cast<T*>(CastPlainObject(ref, typeid(T)));
    }
}

/// The object behind `value` as a T*, nullptr when nil, destroyed or of another class.
template <class T>
T* ObjectPointer(const ScriptValue& value) {
    // The kind is tested first so that nil, numbers and strings end here and AsObject is asked
    // only of an object.
    if (value.GetKind() != ScriptValue::Kind::Object) return nullptr;
    return ObjectRefPointer<T>(value.AsObject());
}

// Depends on T, so the static_assert that uses it fails only when that branch is instantiated, not
// whenever the header is read.
template <class T>
constexpr bool kAlwaysFalse = false;

// Satisfied by any type on which shared_from_this() can be called, whether it comes from the class
// itself or from a base.
template <class T>
concept SharesFromThis = requires(T& object) {
    object.shared_from_this();
};

/// A native object handed to scripts by pointer: engine objects by handle, plain objects that
/// can share themselves by shared pointer, other plain objects by copy.
template <class T>
ScriptValue PointerToScript(T* object) {
    using Bare = std::remove_cv_t<T>;
    // A null pointer becomes nil, so callers need no test of their own.
    if (object == nullptr) return {};
    if constexpr (std::is_base_of_v<Object, Bare>) {
        // The handle is of the non-const type, so a const object loses its const on the way to the
        // script.
        return ScriptValue::FromHandle(Handle<Bare>::FromRaw(const_cast<Bare*>(object)));
    } else if constexpr (SharesFromThis<Bare>) {
        // shared_from_this() may return a pointer to the base that declares it, hence the static
        // cast down to Bare; the second cast then drops const. The object must already be owned by
        // a shared_ptr, otherwise shared_from_this() throws std::bad_weak_ptr.
        return ScriptValue::FromShared(std::const_pointer_cast<Bare>(
            std::static_pointer_cast<const Bare>(object->shared_from_this())));
    } else if constexpr (std::is_copy_constructible_v<Bare>) {
        // The script gets its own copy: what it changes there does not reach `object`, and the
        // copy lives on after `object` is gone.
        return ScriptValue::FromShared(std::make_shared<Bare>(*object));
    } else {
        static_assert(kAlwaysFalse<T>, "a plain object handed to scripts must share itself");
    }
}

// Names follow width and sign rather than the exact type: a 16-bit signed integer is "int", a
// 16-bit unsigned one "uint", and a 64-bit one "long" or "ulong". Only uint8_t has a name of its
// own; int8_t is "int".
template <class I>
std::string IntegerName() {
    if constexpr (std::is_same_v<I, std::uint8_t>) return "byte";
    if constexpr (std::is_signed_v<I>) return sizeof(I) > 4 ? "long" : "int";
    return sizeof(I) > 4 ? "ulong" : "uint";
}

}  // namespace detail

/// The primary template converts bound classes: a parameter of class type T (by value, copied)
/// or a T& / T* (see the specialisations) takes a script proxy of T or of a class derived from T.
/// Every converter has Name (for messages), Match (for overload choice), From and To.
template <class T, class Enable = void>
struct ScriptConvert {
    static_assert(std::is_class_v<T>, "no script conversion for this type");
    static constexpr bool kIsObject = true;
    static std::string Name(const TypeNamer& namer) { return namer.NameOf(typeid(T)); }
    // Nil is refused (`nullable` is false), because a value of class type has no way to say "no
    // object".
    static int Match(const ScriptValue& value) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return detail::MatchEngineObject<T>(value, false);
        } else {
            return detail::MatchPlainObject<T>(value, false);
        }
    }
    static T* Pointer(const ScriptValue& value) { return detail::ObjectPointer<T>(value); }
    static T From(const ScriptValue& value) {
        // Copying an engine object would make a second object and slice derived ones, so such a
        // parameter fails to compile here.
        static_assert(!std::is_base_of_v<Object, T>, "take engine objects by reference or handle");
        T* object = Pointer(value);
        // Reached when From runs without Match, as in ScriptValue::As, or when the value is nil or
        // of another class. The pointer converter returns nullptr in the same case.
        if (object == nullptr) throw ArgumentError("expected an object, got " + value.KindName());
        return *object;
    }
    // Goes by address, so PointerToScript decides between handle, sharing and copy. A type that
    // shares itself must be owned by a shared_ptr even when it is passed here by reference.
    static ScriptValue To(const T& value) { return detail::PointerToScript(&value); }
};

// Unlike the class converter, nil is accepted and scores 2, arriving as nullptr. A destroyed
// object does not match at all, so a script that passes one gets no overload rather than a null
// argument.
template <class T>
struct ScriptConvert<T*> {
    static std::string Name(const TypeNamer& namer) { return namer.NameOf(typeid(T)); }
    static int Match(const ScriptValue& value) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            return detail::MatchEngineObject<std::remove_cv_t<T>>(value, true);
        } else {
            return detail::MatchPlainObject<std::remove_cv_t<T>>(value, true);
        }
    }
    // The pointer owns nothing. Code that keeps the object beyond the call should take a Handle or
    // a shared_ptr instead.
    static T* From(const ScriptValue& value) {
        return detail::ObjectPointer<std::remove_cv_t<T>>(value);
    }
    static ScriptValue To(T* value) { return detail::PointerToScript(value); }
};

// Matches as the pointer converter does for engine objects, nil included, but hands over a handle,
// which can be kept and asked later whether its object still exists.
template <class T>
struct ScriptConvert<Handle<T>> {
    static std::string Name(const TypeNamer& namer) { return namer.NameOf(typeid(T)); }
    static int Match(const ScriptValue& value) { return detail::MatchEngineObject<T>(value, true); }
    static Handle<T> From(const ScriptValue& value) {
        // Anything that is not an object gives an empty handle, nil among them.
        if (value.GetKind() != ScriptValue::Kind::Object) return {};
        return value.AsObject().engine.template As<T>();
    }
    static ScriptValue To(const Handle<T>& value) { return ScriptValue::FromHandle(value); }
};

template <class T>
struct ScriptConvert<std::shared_ptr<T>> {
    static std::string Name(const TypeNamer& namer) { return namer.NameOf(typeid(T)); }
    static int Match(const ScriptValue& value) { return ScriptConvert<T*>::Match(value); }
    static std::shared_ptr<T> From(const ScriptValue& value) {
        T* object = detail::ObjectPointer<T>(value);
        // Leaves before the owner is touched: otherwise an object of another class would give a
        // pointer that is null yet still keeps that object alive.
        if (object == nullptr) return {};
        const ObjectRef& ref = value.AsObject();
        if constexpr (std::is_base_of_v<Object, T>) {
            // The aliasing constructor shares the count of the existing owner while pointing at
            // `object`. Building a shared_ptr from the raw pointer would start a second count and
            // delete the object twice.
            return std::shared_ptr<T>(ref.engine.Lock(), object);
        } else {
            return std::shared_ptr<T>(ref.plain, object);
        }
    }
    static ScriptValue To(const std::shared_ptr<T>& value) {
        // An empty pointer becomes nil, so the script can test for it.
        if (!value) return {};
        return ScriptValue::FromShared(value);
    }
};

// Nil is taken as a bool at the lowest score, so a script may leave a flag out, but an overload
// for which nil fits better wins. Numbers and strings do not match.
template <>
struct ScriptConvert<bool> {
    static std::string Name(const TypeNamer&) { return "bool"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Boolean) return kExact;
        return value.GetKind() == ScriptValue::Kind::Nil ? kLossy : kNoMatch;
    }
    static bool From(const ScriptValue& value) { return value.AsBool(); }
    static ScriptValue To(bool value) { return ScriptValue(value); }
};

// bool is shut out because std::is_integral holds for it and it has a converter of its own. The
// scores let overloads tell numbers apart: the integer 5 gives 3 here and 2 for a double, the
// number 5.0 gives 2 here and 3 for a double, and 5.5 gives 1 here.
template <class I>
struct ScriptConvert<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static std::string Name(const TypeNamer&) { return detail::IntegerName<I>(); }
    static int Match(const ScriptValue& value) {
        using Limits = std::numeric_limits<I>;
        if (value.GetKind() == ScriptValue::Kind::Integer) {
            std::int64_t v = value.AsInteger();
            if constexpr (std::is_signed_v<I>) {
                return v >= Limits::min() && v <= Limits::max() ? kExact : kNoMatch;
            } else {
                // The sign is tested before the cast, since -1 as uint64_t is the largest value
                // there is and would pass the limit of a 64-bit parameter.
                return v >= 0 && static_cast<std::uint64_t>(v) <= Limits::max() ? kExact : kNoMatch;
            }
        }
        if (value.GetKind() == ScriptValue::Kind::Number) {
            double v = value.AsNumber();
            // The upper bound is max + 1 with >=, so fractions just above max still count: for a
            // byte, 255.5 passes as lossy and 256.0 does not. For int64_t, max itself rounds up to
            // 2^63 as a double, and >= keeps that value out. NaN and infinities fail the first
            // test.
            if (!std::isfinite(v) || v < static_cast<double>(Limits::min()) ||
                v >= static_cast<double>(Limits::max()) + 1.0) {
                return kNoMatch;
            }
            // A whole number loses nothing, so 3.0 scores 2 and 3.5 scores 1.
            return std::trunc(v) == v ? kConvertible : kLossy;
        }
        return kNoMatch;
    }
    // Has no range test; that is the work of Match. Without it the cast narrows: 300 read as a
    // byte gives 44.
    static I From(const ScriptValue& value) { return static_cast<I>(value.AsInteger()); }
    static ScriptValue To(I value) { return ScriptValue(value); }
};

// An integer is accepted one step below an exact match, so of two overloads taking int and double
// the int one gets the script's integers.
template <class F>
struct ScriptConvert<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string Name(const TypeNamer&) { return sizeof(F) > 4 ? "double" : "float"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Number) return kExact;
        return value.GetKind() == ScriptValue::Kind::Integer ? kConvertible : kNoMatch;
    }
    static F From(const ScriptValue& value) { return static_cast<F>(value.AsNumber()); }
    static ScriptValue To(F value) { return ScriptValue(value); }
};

/// Enumerations cross as their integer values.
template <class E>
struct ScriptConvert<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static std::string Name(const TypeNamer&) { return "int"; }
    // Only the range of the underlying type is checked. An integer that names no enumerator still
    // matches and is cast as it is.
    static int Match(const ScriptValue& value) { return ScriptConvert<Underlying>::Match(value); }
    static E From(const ScriptValue& value) {
        return static_cast<E>(ScriptConvert<Underlying>::From(value));
    }
    static ScriptValue To(E value) { return ScriptValue(static_cast<Underlying>(value)); }
};

// Numbers and nil are accepted as lossy, so a string parameter takes them only when no other
// overload fits better.
template <>
struct ScriptConvert<std::string> {
    static std::string Name(const TypeNamer&) { return "string"; }
    static int Match(const ScriptValue& value) {
        switch (value.GetKind()) {
            case ScriptValue::Kind::String:
                return kExact;
            case ScriptValue::Kind::Integer:
            case ScriptValue::Kind::Number:
            case ScriptValue::Kind::Nil:
                return kLossy;
            default:
                return kNoMatch;
        }
    }
    static std::string From(const ScriptValue& value) {
        // Nil becomes an empty string. A parameter that must tell the two apart takes
        // std::optional<std::string>.
        return value.GetKind() == ScriptValue::Kind::Nil ? std::string() : value.AsString();
    }
    static ScriptValue To(const std::string& value) { return ScriptValue(value); }
};

// Goes one way only: with no Match or From, a string_view can be handed to a script but cannot be
// read from one. Parameters take std::string, which owns its characters.
template <>
struct ScriptConvert<std::string_view> {
    static std::string Name(const TypeNamer&) { return "string"; }
    static ScriptValue To(std::string_view value) { return ScriptValue(value); }
};

// Being a full specialisation, it is chosen ahead of the one for T*, which would treat the
// characters as a bound object. A null pointer becomes nil.
template <>
struct ScriptConvert<const char*> {
    static std::string Name(const TypeNamer&) { return "string"; }
    static ScriptValue To(const char* value) { return value ? ScriptValue(value) : ScriptValue(); }
};

template <>
struct ScriptConvert<ScriptValue> {
    static std::string Name(const TypeNamer&) { return "any"; }
    // Takes everything, nil included, but scores 2, so an overload that names the exact type wins
    // over one that takes any value.
    static int Match(const ScriptValue&) { return kConvertible; }
    static ScriptValue From(const ScriptValue& value) { return value; }
    static ScriptValue To(const ScriptValue& value) { return value; }
};

// Nil scores 2 rather than 1: passing no callback is ordinary use, and From then asks AsFunction
// for the absent one. To mirrors it by sending a function that is not present as nil.
template <>
struct ScriptConvert<ScriptFunction> {
    static std::string Name(const TypeNamer&) { return "function"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Function) return kExact;
        return value.GetKind() == ScriptValue::Kind::Nil ? kConvertible : kNoMatch;
    }
    static ScriptFunction From(const ScriptValue& value) { return value.AsFunction(); }
    static ScriptValue To(const ScriptFunction& value) {
        return value.IsPresent() ? ScriptValue(value) : ScriptValue();
    }
};

// Follows the function converter: nil matches, and a table that is not present goes out as nil.
template <>
struct ScriptConvert<ScriptTable> {
    static std::string Name(const TypeNamer&) { return "table"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Table) return kExact;
        return value.GetKind() == ScriptValue::Kind::Nil ? kConvertible : kNoMatch;
    }
    static ScriptTable From(const ScriptValue& value) { return value.AsTable(); }
    static ScriptValue To(const ScriptTable& value) {
        return value.IsPresent() ? ScriptValue(value) : ScriptValue();
    }
};

// The general holder for tables, functions and other references. It scores them 3, the same as the
// table and function converters do, so overloads that differ only in that respect tie on this
// argument.
template <>
struct ScriptConvert<ScriptReference> {
    static std::string Name(const TypeNamer&) { return "reference"; }
    static int Match(const ScriptValue& value) {
        switch (value.GetKind()) {
            case ScriptValue::Kind::Table:
            case ScriptValue::Kind::Function:
            case ScriptValue::Kind::Reference:
                return kExact;
            case ScriptValue::Kind::Nil:
                return kConvertible;
            default:
                return kNoMatch;
        }
    }
    static ScriptReference From(const ScriptValue& value) { return value.AsReference(); }
    static ScriptValue To(const ScriptReference& value) {
        return value.IsPresent() ? ScriptValue(value) : ScriptValue();
    }
};

// Either vector fits the other's parameter at the lowest score. With overloads for both, each kind
// of vector reaches its own, 3 against 1.
template <>
struct ScriptConvert<Vector2> {
    static std::string Name(const TypeNamer&) { return "Vector2"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Vector2) return kExact;
        return value.GetKind() == ScriptValue::Kind::Vector3 ? kLossy : kNoMatch;
    }
    static Vector2 From(const ScriptValue& value) { return value.AsVector2(); }
    static ScriptValue To(const Vector2& value) { return ScriptValue(value); }
};

template <>
struct ScriptConvert<Vector3> {
    static std::string Name(const TypeNamer&) { return "Vector3"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Vector3) return kExact;
        return value.GetKind() == ScriptValue::Kind::Vector2 ? kLossy : kNoMatch;
    }
    static Vector3 From(const ScriptValue& value) { return value.AsVector3(); }
    static ScriptValue To(const Vector3& value) { return ScriptValue(value); }
};

// No other kind converts to a colour, and nil does not either; an optional parameter is the way to
// allow it.
template <>
struct ScriptConvert<Color> {
    static std::string Name(const TypeNamer&) { return "Color"; }
    static int Match(const ScriptValue& value) {
        return value.GetKind() == ScriptValue::Kind::Color ? kExact : kNoMatch;
    }
    static Color From(const ScriptValue& value) { return value.AsColor(); }
    static ScriptValue To(const Color& value) { return ScriptValue(value); }
};

/// The engine's colour crosses as the host's Color value type.
template <>
struct ScriptConvert<zindle::Color> {
    static std::string Name(const TypeNamer&) { return "Color"; }
    static int Match(const ScriptValue& value) { return ScriptConvert<Color>::Match(value); }
    static zindle::Color From(const ScriptValue& value) {
        // The two Color types are distinct, so the channels are copied one by one, in the order r,
        // g, b, a in both directions.
        Color c = value.AsColor();
        return {c.r, c.g, c.b, c.a};
    }
    static ScriptValue To(const zindle::Color& value) {
        return ScriptValue(Color(value.r, value.g, value.b, value.a));
    }
};

template <>
struct ScriptConvert<Quaternion> {
    static std::string Name(const TypeNamer&) { return "Quaternion"; }
    static int Match(const ScriptValue& value) {
        return value.GetKind() == ScriptValue::Kind::Quaternion ? kExact : kNoMatch;
    }
    static Quaternion From(const ScriptValue& value) { return value.AsQuaternion(); }
    static ScriptValue To(const Quaternion& value) { return ScriptValue(value); }
};

/// Arrays: a script table (elements 1..n) or a native array in, a new script table out.
template <class E>
struct ScriptConvert<std::vector<E>> {
    static std::string Name(const TypeNamer& namer) { return ScriptConvert<E>::Name(namer) + "[]"; }
    // Looks at the container only, not at its elements, so a table scores the same for vectors of
    // int and of string. A wrong element shows up later, in From.
    static int Match(const ScriptValue& value) {
        switch (value.GetKind()) {
            case ScriptValue::Kind::Array:
                return kExact;
            case ScriptValue::Kind::Table:
                return kConvertible;
            case ScriptValue::Kind::Nil:
                return kLossy;
            default:
                return kNoMatch;
        }
    }
    static std::vector<E> From(const ScriptValue& value) {
        std::vector<E> out;
        // Nil gives an empty vector, the same as an empty table.
        if (value.GetKind() == ScriptValue::Kind::Nil) return out;
        auto elements = value.AsArray();
        out.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            // Elements are matched here because Match did not look at them. The number in the
            // message is i + 1, the index a script uses: for {1, "x"} read as integers the error
            // names element #2. A lossy element is accepted.
            if (ScriptConvert<E>::Match(elements[i]) == kNoMatch) {
                throw ArgumentError("element #" + std::to_string(i + 1) + " of the array is " +
                                    elements[i].KindName());
            }
            out.push_back(ScriptConvert<E>::From(elements[i]));
        }
        return out;
    }
    // Builds a new list from converted elements, so later changes to the native vector do not show
    // in the script. An empty vector gives an empty table, not nil.
    static ScriptValue To(const std::vector<E>& value) {
        std::vector<ScriptValue> out;
        out.reserve(value.size());
        for (const auto& element : value) out.push_back(ScriptConvert<E>::To(element));
        return ScriptValue(std::move(out));
    }
};

/// Optional values: nil for absent, both ways.
template <class E>
struct ScriptConvert<std::optional<E>> {
    static std::string Name(const TypeNamer& namer) {
        return ScriptConvert<E>::Name(namer) + " or nil";
    }
    static int Match(const ScriptValue& value) {
        // Nil is tested before E sees the value, and scores 3. An optional parameter therefore
        // beats a pointer, which gives nil only 2.
        return value.IsNil() ? kExact : ScriptConvert<E>::Match(value);
    }
    static std::optional<E> From(const ScriptValue& value) {
        // The order matters for types that accept nil themselves: an optional string becomes
        // absent here, where the string converter would have made it an empty string.
        if (value.IsNil()) return std::nullopt;
        return ScriptConvert<E>::From(value);
    }
    static ScriptValue To(const std::optional<E>& value) {
        return value ? ScriptConvert<E>::To(*value) : ScriptValue();
    }
};

// Matches only native functions and, unlike the ScriptFunction converter, does not take nil. An
// empty function still goes out as nil.
template <>
struct ScriptConvert<NativeFunction> {
    static std::string Name(const TypeNamer&) { return "function"; }
    static int Match(const ScriptValue& value) {
        return value.GetKind() == ScriptValue::Kind::Native ? kExact : kNoMatch;
    }
    static NativeFunction From(const ScriptValue& value) { return value.AsNative(); }
    static ScriptValue To(const NativeFunction& value) {
        return value ? ScriptValue::Native(value) : ScriptValue();
    }
};

/// Converts any native value the way a bound call would; string literals become strings.
template <class V>
ScriptValue ToScriptValue(const V& value) {
    using Bare = std::decay_t<const V>;
    // decay turns the array type of a string literal into const char*, which has a converter. A
    // ScriptValue is returned as it is.
    if constexpr (std::is_same_v<Bare, ScriptValue>) {
        return value;
    } else {
        return ScriptConvert<Bare>::To(value);
    }
}

template <class T>
T ScriptValue::As() const {
    // Runs From without Match, so a value that does not fit is treated as that converter treats
    // it: a class type throws ArgumentError, a pointer type gives nullptr.
    return ScriptConvert<T>::From(*this);
}

namespace detail {

/// Native types that cross as plain script values: booleans, integers, floats, enumerations.
template <class V>
constexpr bool kPlainArgument = std::is_arithmetic_v<V> || std::is_enum_v<V>;

/// The plain script value of `value`, converted as ScriptConvert<V>::To does.
template <class V>
ScriptFunction::PlainArg ToPlainArg(V value) {
    using Kind = ScriptFunction::PlainArg::Kind;
    // Only `kind` and the one member it names are set; a reader must look at `kind` first.
    ScriptFunction::PlainArg arg;
    // Enumerations are unwrapped first, and bool is tested before the integers because
    // std::is_integral holds for it as well.
    if constexpr (std::is_enum_v<V>) {
        return ToPlainArg(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        arg.kind = Kind::Boolean;
        arg.boolean = value;
    } else if constexpr (std::is_integral_v<V>) {
        arg.kind = Kind::Integer;
        arg.integer = static_cast<std::int64_t>(value);
    } else {
        arg.kind = Kind::Number;
        arg.number = static_cast<double>(value);
    }
    return arg;
}

/// Whether `arg` fits a parameter of type V exactly as it is: the kinds the overload choice
/// takes without any conversion but integer to floating point.
template <class V>
bool FitsPlainArg(const ScriptFunction::PlainArg& arg) {
    using Kind = ScriptFunction::PlainArg::Kind;
    // Stricter than Match: the number 3.0 is refused for an int, though Match would score it 2,
    // and so is a value outside the range, such as 300 for a byte.
    if constexpr (std::is_enum_v<V>) {
        return FitsPlainArg<std::underlying_type_t<V>>(arg);
    } else if constexpr (std::is_same_v<V, bool>) {
        return arg.kind == Kind::Boolean;
    } else if constexpr (std::is_integral_v<V>) {
        if (arg.kind != Kind::Integer) return false;
        using Limits = std::numeric_limits<V>;
        if constexpr (std::is_signed_v<V>) {
            return arg.integer >= Limits::min() && arg.integer <= Limits::max();
        } else {
            // As in Match, the sign is tested before the cast, which would turn -1 into a huge
            // value.
            return arg.integer >= 0 && static_cast<std::uint64_t>(arg.integer) <= Limits::max();
        }
    } else {
        // Takes both an integer and a number, which FromPlainArg tells apart again.
        return arg.kind != Kind::Boolean;
    }
}

/// Whether a result converts to V by the plain conversion alone, as FromPlainArg makes it: an
/// integer to an integral type, a number or an integer to a floating-point one, a boolean to bool.
template <class V>
bool FitsPlainResult(const ScriptFunction::PlainArg& arg) {
    using Kind = ScriptFunction::PlainArg::Kind;
    // V must not be an enumeration: it would fall through to the floating-point branch. CallFor
    // keeps them out before it asks.
    if constexpr (std::is_same_v<V, bool>) {
        return arg.kind == Kind::Boolean;
    } else if constexpr (std::is_integral_v<V>) {
        // Unlike FitsPlainArg there is no range test, because ScriptConvert<V>::From does not make
        // one either; an integer too large for V is narrowed in the same way on both paths.
        return arg.kind == Kind::Integer;
    } else {
        return arg.kind != Kind::Boolean;
    }
}

/// `arg` as V, converted as ScriptConvert<V>::From converts the same value; it must fit.
template <class V>
V FromPlainArg(const ScriptFunction::PlainArg& arg) {
    using Kind = ScriptFunction::PlainArg::Kind;
    // Reads the member that V calls for without checking `kind`, so one of the two Fits functions
    // must have accepted the pair.
    if constexpr (std::is_enum_v<V>) {
        return static_cast<V>(FromPlainArg<std::underlying_type_t<V>>(arg));
    } else if constexpr (std::is_same_v<V, bool>) {
        return arg.boolean;
    } else if constexpr (std::is_integral_v<V>) {
        return static_cast<V>(arg.integer);
    } else {
        return static_cast<V>(arg.kind == Kind::Number ? arg.number
                                                       : static_cast<double>(arg.integer));
    }
}

}  // namespace detail

// The arguments live on the native stack for the call: no list is allocated for them.
template <class... A>
void ScriptFunction::Call(const A&... args) const {
    // One argument that is not plain sends the whole list through ScriptValue. The fold is true
    // for an empty pack, so the size test is what puts a call without arguments on the general
    // path.
    if constexpr (sizeof...(A) > 0 && (detail::kPlainArgument<A> && ...)) {
        const std::array<PlainArg, sizeof...(A)> values{detail::ToPlainArg(args)...};
        CallPlain(values.data(), values.size());
    } else {
        const std::array<ScriptValue, sizeof...(A)> values{ToScriptValue(args)...};
        // The two null pointers are the places for a first result and for all results; the
        // script's results are dropped.
        CallOn(values.data(), values.size(), nullptr, nullptr);
    }
}

template <class... A>
std::optional<std::vector<ScriptValue>> ScriptFunction::CallForResults(const A&... args) const {
    const std::array<ScriptValue, sizeof...(A)> values{ToScriptValue(args)...};
    std::optional<std::vector<ScriptValue>> results;
    // The optional is returned as CallOn leaves it, so an empty one stays distinct from a call
    // that returned no values.
    CallOn(values.data(), values.size(), nullptr, &results);
    return results;
}

// Converts the first result to R without checking Match. R must be default-constructible, since
// R{} stands in when there is no result. Nil is not the same as none: for a class taken by value,
// none gives R{} while nil makes the converter throw ArgumentError.
template <class R, class... A>
R ScriptFunction::CallFor(const A&... args) const {
    if constexpr (sizeof...(A) > 0 && (detail::kPlainArgument<A> && ...)) {
        const std::array<PlainArg, sizeof...(A)> values{detail::ToPlainArg(args)...};
        PlainArg plain{};
        // Holds a result that does not travel as PlainArg. Being optional, it lets R be built in
        // place, and only when such a result arrives.
        std::optional<R> other;
        // Captures nothing and reaches its target through `out`, which must point to a
        // std::optional<R>.
        auto take = [](const ScriptValue& value, void* out) {
            static_cast<std::optional<R>*>(out)->emplace(ScriptConvert<R>::From(value));
        };
        switch (CallPlainFor(values.data(), values.size(), plain, take, &other)) {
            case FirstResult::None:
                return R{};
            case FirstResult::Nil:
                return ScriptConvert<R>::From(ScriptValue());
            case FirstResult::Plain:
                // The short way for plain results, with no ScriptValue made. Enumerations are left
                // out because FitsPlainResult has no case for them.
                if constexpr (detail::kPlainArgument<R> && !std::is_enum_v<R>) {
                    if (detail::FitsPlainResult<R>(plain)) return detail::FromPlainArg<R>(plain);
                }
                // Made here, so the compiler sees the kind of the value it converts.
                switch (plain.kind) {
                    case PlainArg::Kind::Boolean:
                        return ScriptConvert<R>::From(ScriptValue(plain.boolean));
                    case PlainArg::Kind::Integer:
                        return ScriptConvert<R>::From(ScriptValue(plain.integer));
                    case PlainArg::Kind::Number:
                        break;
                }
                return ScriptConvert<R>::From(ScriptValue(plain.number));
            case FirstResult::Other:
                break;
        }
        // Relies on `take` having run before Other was returned; the optional must hold a value
        // here.
        return std::move(*other);
    } else {
        ScriptValue first;
        const std::array<ScriptValue, sizeof...(A)> values{ToScriptValue(args)...};
        // False means there is no result to convert, which matches the None case above.
        if (!CallOn(values.data(), values.size(), &first, nullptr)) return R{};
        return ScriptConvert<R>::From(first);
    }
}

}  // namespace zindle::lua
