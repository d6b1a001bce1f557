#pragma once
// The class-binding layer: modules, classes, constructors, methods with overloads, properties.
// Free of the runtime's headers, so bindings in src/script never see them.
//
//   host.Module("Quellan").Class<LuaManager>("LuaManager")
//       .Base<Manager>()
//       .Method("DoFile", &LuaManager::DoFile)
//       .StaticMethod("Find", &LuaManager::Find)
//       .Property("Interval", &TimerManager::GetInterval, &TimerManager::SetInterval)
//       .ReadOnly("AppName", &AppConst::AppName);
//
// Overloads: register the same name again; the host picks by argument count, then by how well
// the argument kinds fit (an exact kind beats a conversion). Overloaded native members need a
// static_cast or a lambda to pick the native function. Register everything before scripts run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/lua/Delegate.h"
#include "platform/lua/Invoke.h"
#include "platform/scene/Object.h"

namespace zindle::lua {

class BindingRegistry;
class HostState;

/// What a PlainMethod did.
enum class PlainOutcome : unsigned char { NotTaken, NoValue, Value };

/// The result of a plain getter or method: a plain value, a value type (pushed as its table
/// straight from the components) or an engine object with the type it was returned as. Crosses
/// without a ScriptValue, whose making and clearing costs more than the rest of such a read.
struct PlainResult {
    enum class Kind : unsigned char {
        Nil,
        Boolean,
        Integer,
        Number,
        Vector2,
        Vector3,
        Color,
        Quaternion,
        Object
    };
    struct EngineObject {
        Object* object;
        const std::type_info* type;
    };
    Kind kind = Kind::Nil;
    union {
        bool boolean;
        std::int64_t integer;
        double number;
        /// x, y, z, w for vectors and quaternions; r, g, b, a for colours.
        float components[4];
        EngineObject engine;
    };
};

/// Runs a method of an engine class straight on plain arguments (booleans, integers, numbers),
/// without CallArgs: the fast path of the commonest calls. Returns NotTaken, having run nothing,
/// when the arguments are not exactly what its parameters take; the caller then goes the
/// general way, which converts them or reports the mismatch. The caller holds the receiver.
/// A plain function and the member function pointer it calls: no allocation, no indirection
/// beyond the one call.
class PlainMethod {
  public:
    /// Leaves a result in `result` (written whole: it is read right after).
    using Call = PlainOutcome (*)(const void* target, Object& self,
                                  const ScriptFunction::PlainArg* args, std::size_t count,
                                  const std::string& name, PlainResult& result);

    PlainMethod() = default;
    template <class M>
    PlainMethod(Call call, const M& target) : call_(call) {
        static_assert(std::is_trivially_copyable_v<M> && sizeof(M) <= sizeof(target_));
        std::memcpy(target_, &target, sizeof(M));
    }

    explicit operator bool() const { return call_ != nullptr; }
    PlainOutcome operator()(Object& self, const ScriptFunction::PlainArg* args, std::size_t count,
                            const std::string& name, PlainResult& result) const {
        return call_(target_, self, args, count, name, result);
    }

    /// The target as the call function reads it back.
    template <class M>
    static M Target(const void* target) {
        M value;
        std::memcpy(&value, target, sizeof(M));
        return value;
    }

  private:
    Call call_ = nullptr;
    alignas(std::max_align_t) unsigned char target_[2 * sizeof(void*)] = {};
};

/// The script-visible type names of the values a native call gives back: none, one, or one per
/// element of a returned tuple. Kept for the editor stubs and the member reference.
using ResultNames = std::vector<std::string> (*)(const TypeNamer&);

/// One way of calling a bound member: its parameters (or any arguments) and the native call.
struct Overload {
    std::vector<ParamSpec> params;
    bool anyArguments = false;
    NativeFunction invoke;
    /// Set beside `invoke` for an instance method of an engine class on plain values.
    PlainMethod plain = {};
    /// Empty where the results are not known (a method that reads its own arguments).
    ResultNames results = nullptr;
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

/// Reads a plain value (boolean, integer, number), a value type or an engine object straight
/// from an engine object of the property's class, without CallArgs: the fast path of the
/// commonest property reads. The caller need not hold the object: a getter that runs code pins
/// it itself. `name` is the property's display name, for the message when the object is not of
/// the class.
using PlainGetter = std::function<PlainResult(Object& self, const std::string& name)>;

/// A bound method or property: of a class (instance or static), or a function of a module.
struct MemberInfo {
    enum class Type { Method, Property };
    Type type = Type::Method;
    bool isStatic = false;
    std::string name;
    /// "Class.Member" (or "Module.Function"), as error messages name it.
    std::string displayName;
    /// The class that declares it; nullptr for functions of a module.
    const ClassInfo* owner = nullptr;
    std::vector<Overload> overloads;
    NativeFunction getter;
    /// Set beside `getter` when the property of an engine class reads a plain value.
    PlainGetter plainGetter;
    /// Empty for a read-only property.
    NativeFunction setter;
    std::optional<ParamSpec> setterParam;
    /// The type a property reads as.
    ResultNames valueType = nullptr;
    /// The module of a module function ("" for the global module); empty for class members.
    std::string module;
    /// The host's handle to the script function of a method.
    int functionRef = -2;
};

using MemberMap =
    std::unordered_map<std::string, std::unique_ptr<MemberInfo>, StringHash, std::equal_to<>>;

/// A bound class. Engine classes (zindle::Object subclasses) are held by scripts through weak
/// handles; plain classes through shared pointers.
struct ClassInfo {
    std::string name;
    /// With its module: "Quellan.LuaManager"; just the name in the global module.
    std::string fullName;
    /// "" for the global module, dotted for sub-modules.
    std::string module;
    std::type_index type = typeid(void);
    bool isEngine = false;
    bool (*isInstance)(const Object*) = nullptr;
    std::optional<std::type_index> baseType;
    /// Converts a pointer to this class into a pointer to its base (plain classes).
    void* (*toBase)(void*) = nullptr;
    MemberMap members;
    MemberMap statics;
    std::unique_ptr<MemberInfo> constructor;
    const BindingRegistry* registry = nullptr;

    /// The bound base class, once it is registered too (bases may be registered later).
    const ClassInfo* Base() const;
    /// The member of this class or of the nearest base that declares it.
    const MemberInfo* Find(std::string_view memberName, bool isStatic) const;
    /// True for the class itself and every class derived from it.
    bool DerivesFrom(const ClassInfo& other) const;

  private:
    // Base() as of the registry generation it was found in: type checks walk the chain per
    // call, and finding each step by type would hash the type's name.
    mutable const ClassInfo* base_ = nullptr;
    mutable std::uint64_t baseGeneration_ = 0;
};

/// A table of named integers in a module.
struct EnumInfo {
    std::string module;
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> entries;
};

/// A plain field of a module table, by the kind of its value.
struct ValueInfo {
    std::string module;
    std::string name;
    ScriptValue::Kind kind = ScriptValue::Kind::Nil;
};

/// The host's table of bound classes and module functions. Building goes through ModuleBuilder
/// and ClassBuilder; the host creates the script-side tables as they are registered.
class BindingRegistry : public TypeNamer {
  public:
    explicit BindingRegistry(HostState& state);
    ~BindingRegistry() override;
    BindingRegistry(const BindingRegistry&) = delete;
    BindingRegistry& operator=(const BindingRegistry&) = delete;

    /// Registers a class in a module ("" for the global module, dotted for sub-modules); a class
    /// registered again under the same name is returned as it is, to be extended.
    ClassInfo& AddClass(std::string_view module, const std::string& name, std::type_index type,
                        bool isEngine, bool (*isInstance)(const Object*));
    void SetBase(ClassInfo& cls, std::type_index base, void* (*toBase)(void*));
    void AddMethod(ClassInfo& cls, const std::string& name, bool isStatic, Overload overload);
    void AddProperty(ClassInfo& cls, const std::string& name, bool isStatic, NativeFunction getter,
                     NativeFunction setter, std::optional<ParamSpec> setterParam,
                     PlainGetter plainGetter = {}, ResultNames valueType = nullptr);
    void AddConstructor(ClassInfo& cls, Overload overload);
    void AddFunction(std::string_view module, const std::string& name, Overload overload);
    void SetValue(std::string_view module, const std::string& name, const ScriptValue& value);
    void AddEnum(std::string_view module, const std::string& name,
                 const std::vector<std::pair<std::string, std::int64_t>>& entries);
    /// Makes the module's table exist, with nothing in it yet.
    void AddModule(std::string_view module);

    const ClassInfo* FindByType(std::type_index type) const;
    /// FindByType for a type identity at hand (typeid of an object): by the identity's address,
    /// remembered per generation, so that the name is hashed once per type.
    const ClassInfo* FindByTypeInfo(const std::type_info& type) const;
    /// By full name ("Quellan.LuaManager", "Bullet").
    const ClassInfo* FindByName(std::string_view fullName) const;
    /// The most derived bound engine class that `object` is an instance of; the class bound to
    /// `fallback` when none is.
    const ClassInfo* MostDerivedEngineClass(const Object* object, std::type_index fallback) const;
    /// The bound name of a native type; its native name when it is not bound.
    std::string NameOf(std::type_index type) const override;
    /// Changes whenever a class, a base or a member is added: what a member name finds may
    /// have changed.
    std::uint64_t Generation() const { return generation_; }

    /// The whole surface, for readers of all of it (the editor stubs): classes and module
    /// functions sorted by full name, enumerations and values in registration order, and every
    /// module that has something in it or was declared, in the order first seen.
    std::vector<const ClassInfo*> Classes() const;
    std::vector<const MemberInfo*> Functions() const;
    const std::vector<EnumInfo>& Enums() const { return enums_; }
    const std::vector<ValueInfo>& Values() const { return values_; }
    const std::vector<std::string>& Modules() const { return modules_; }

  private:
    void NoteModule(std::string_view module);
    MemberInfo& MemberFor(ClassInfo& cls, const std::string& name, bool isStatic,
                          MemberInfo::Type type);
    HostState& state_;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    mutable std::unordered_map<const std::type_info*, const ClassInfo*> byTypeInfo_;
    mutable std::uint64_t byTypeInfoGeneration_ = 0;
    std::unordered_map<std::string, ClassInfo*, StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::string, std::unique_ptr<MemberInfo>> functions_;
    std::vector<EnumInfo> enums_;
    std::vector<ValueInfo> values_;
    std::vector<std::string> modules_;
    std::uint64_t generation_ = 1;
};

namespace detail {

template <class R>
std::vector<std::string> ResultNamesOf(const TypeNamer& namer) {
    using Bare = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R>) {
        return {};
    } else if constexpr (IsTuple<Bare>::value) {
        return [&]<class... E>(std::tuple<E...>*) {
            return std::vector<std::string>{ScriptConvert<std::decay_t<E>>::Name(namer)...};
        }(static_cast<Bare*>(nullptr));
    } else {
        return {ScriptConvert<std::decay_t<Bare>>::Name(namer)};
    }
}

/// The result names of a callable, a function pointer or a member function pointer.
template <class F>
ResultNames ResultNamesOfCall() {
    return &ResultNamesOf<typename Signature<F>::Result>;
}

/// The type a getter reads: a data member, a member function, a callable or a variable.
template <class T, class G>
ResultNames GetterType() {
    if constexpr (std::is_member_object_pointer_v<G>) {
        return &ResultNamesOf<decltype(std::declval<T&>().*std::declval<G>())>;
    } else if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
        return &ResultNamesOf<std::remove_pointer_t<G>>;
    } else {
        return ResultNamesOfCall<G>();
    }
}

/// The type name of a constant by the kind of its value.
ResultNames KindType(ScriptValue::Kind kind);

/// The receiver of a PlainGetter as T; MissingObjectError as CallArgs::Self gives it.
template <class T>
T& EngineSelf(Object& self, const std::string& name) {
    T* object = self.IsDestroyed() ? nullptr : CastEngineObject<T>(&self);
    if (object == nullptr) throw MissingObjectError("the receiver of " + name + " is absent");
    return *object;
}

template <class T, class F>
Overload MakeMethod(F function) {
    using S = Signature<F>;
    if constexpr (std::is_member_function_pointer_v<F>) {
        static_assert(std::is_base_of_v<typename S::Class, T>, "a method of another class");
        return {ParamSpecs(typename S::Args{}), false, [function](CallArgs& args) {
                    T& self = args.Self<T>();
                    Invoker<typename S::Result, typename S::Args>::Run(
                        args, [&](auto&&... xs) -> decltype(auto) {
                            return (self.*function)(std::forward<decltype(xs)>(xs)...);
                        });
                }};
    } else {
        // A callable whose first parameter is the receiver (T&, const T& or T*).
        using Split = SplitFirst<typename S::Args>;
        return {ParamSpecs(typename Split::Tail{}), false, [function](CallArgs& args) mutable {
                    decltype(auto) self = SelfArg<typename Split::Head>(args);
                    Invoker<typename S::Result, typename Split::Tail>::Run(
                        args, [&](auto&&... xs) -> decltype(auto) {
                            return function(self, std::forward<decltype(xs)>(xs)...);
                        });
                }};
    }
}

/// The value types that cross by their components.
template <class V>
constexpr bool kValueType =
    std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Color> ||
    std::is_same_v<V, zindle::Color> || std::is_same_v<V, Quaternion>;

/// Whether a result of type R (as declared) crosses as a PlainResult: plain values, value types,
/// and engine objects returned by reference or pointer.
template <class R>
constexpr bool IsPlainResult() {
    using V = std::remove_cvref_t<R>;
    if constexpr (kPlainArgument<V> || kValueType<V>) {
        return true;
    } else if constexpr (std::is_pointer_v<V>) {
        return std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>;
    } else if constexpr (std::is_lvalue_reference_v<R>) {
        return std::is_base_of_v<Object, V>;
    } else {
        return false;
    }
}
template <class R>
constexpr bool kPlainResult = IsPlainResult<R>();

inline PlainResult ComponentsResult(PlainResult::Kind kind, float a, float b, float c = 0,
                                    float d = 0) {
    PlainResult result;
    result.kind = kind;
    result.components[0] = a;
    result.components[1] = b;
    result.components[2] = c;
    result.components[3] = d;
    return result;
}

/// `value`, returned as R, as the PlainResult the script receives: what ToScriptValue makes of it.
template <class R, class X>
PlainResult ToPlainResult(X&& value) {
    using V = std::remove_cvref_t<R>;
    using Kind = PlainResult::Kind;
    PlainResult result;
    if constexpr (kPlainArgument<V>) {
        ScriptFunction::PlainArg plain = ToPlainArg<V>(value);
        switch (plain.kind) {
            case ScriptFunction::PlainArg::Kind::Boolean:
                result.kind = Kind::Boolean;
                result.boolean = plain.boolean;
                break;
            case ScriptFunction::PlainArg::Kind::Integer:
                result.kind = Kind::Integer;
                result.integer = plain.integer;
                break;
            case ScriptFunction::PlainArg::Kind::Number:
                result.kind = Kind::Number;
                result.number = plain.number;
                break;
        }
    } else if constexpr (std::is_same_v<V, Vector2>) {
        result = ComponentsResult(Kind::Vector2, value.x, value.y);
    } else if constexpr (std::is_same_v<V, Vector3>) {
        result = ComponentsResult(Kind::Vector3, value.x, value.y, value.z);
    } else if constexpr (std::is_same_v<V, Color> || std::is_same_v<V, zindle::Color>) {
        result = ComponentsResult(Kind::Color, value.r, value.g, value.b, value.a);
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        result = ComponentsResult(Kind::Quaternion, value.x, value.y, value.z, value.w);
    } else if constexpr (std::is_pointer_v<V>) {
        using T = std::remove_cv_t<std::remove_pointer_t<V>>;
        if (value != nullptr) {
            result.kind = Kind::Object;
            result.engine = {const_cast<T*>(value), &typeid(T)};
        }
    } else {
        result.kind = Kind::Object;
        result.engine = {const_cast<V*>(&value), &typeid(V)};
    }
    return result;
}

/// A callable a PlainMethod or PlainGetter can keep as its target: one without captures.
template <class F>
constexpr bool kPlainCallable = std::is_class_v<F>&& std::is_empty_v<F>&&
    std::is_trivially_copyable_v<F>&& std::is_default_constructible_v<F>;

/// The receiver a callable's first parameter S (C&, const C& or C*) takes, from the engine
/// object `self`; MissingObjectError when it is not a C.
template <class S>
decltype(auto) PlainSelf(Object& self, const std::string& name) {
    if constexpr (std::is_pointer_v<S>) {
        return &EngineSelf<std::remove_cv_t<std::remove_pointer_t<S>>>(self, name);
    } else {
        return EngineSelf<std::remove_cvref_t<S>>(self, name);
    }
}

/// Whether a callable's first parameter S names an engine class the receiver can be cast to.
template <class S>
constexpr bool kEngineSelf =
    std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<S>>>>;

/// The PlainMethod of a member function of T, or of a callable without captures taking the
/// receiver first; an empty one where T is not an engine class, a parameter is not of a plain
/// kind or the result does not cross as a PlainResult.
template <class T, class F, class R, class... A>
PlainMethod MakePlainMethodOf(F function, TypeList<A...>) {
    if constexpr (!std::is_base_of_v<Object, T> || !(std::is_void_v<R> || kPlainResult<R>) ||
                  !(kPlainArgument<std::remove_cvref_t<A>> && ...)) {
        return {};
    } else {
        auto call = [](const void* target, Object& self, const ScriptFunction::PlainArg* args,
                       std::size_t count, const std::string& name, PlainResult& result) {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                if (count != sizeof...(A) ||
                    !(FitsPlainArg<std::remove_cvref_t<A>>(args[I]) && ...)) {
                    return PlainOutcome::NotTaken;
                }
                F function = PlainMethod::Target<F>(target);
                auto run = [&]() -> decltype(auto) {
                    if constexpr (std::is_member_function_pointer_v<F>) {
                        T& receiver = EngineSelf<T>(self, name);
                        return (receiver.*
                                function)(FromPlainArg<std::remove_cvref_t<A>>(args[I])...);
                    } else {
                        using Head = typename SplitFirst<typename Signature<F>::Args>::Head;
                        decltype(auto) receiver = PlainSelf<Head>(self, name);
                        return function(receiver, FromPlainArg<std::remove_cvref_t<A>>(args[I])...);
                    }
                };
                if constexpr (std::is_void_v<R>) {
                    run();
                    return PlainOutcome::NoValue;
                } else {
                    result = ToPlainResult<R>(run());
                    return PlainOutcome::Value;
                }
            }
            (std::index_sequence_for<A...>{});
        };
        return PlainMethod(call, function);
    }
}

template <class T, class F>
PlainMethod MakePlainMethod(const F& function) {
    using S = Signature<F>;
    if constexpr (std::is_member_function_pointer_v<F>) {
        return MakePlainMethodOf<T, F, typename S::Result>(function, typename S::Args{});
    } else if constexpr (kPlainCallable<F>) {
        using Split = SplitFirst<typename S::Args>;
        if constexpr (kEngineSelf<typename Split::Head>) {
            return MakePlainMethodOf<T, F, typename S::Result>(function, typename Split::Tail{});
        } else {
            return {};
        }
    } else {
        return {};
    }
}

template <class F>
Overload MakeStatic(F function) {
    using S = Signature<F>;
    Overload overload{ParamSpecs(typename S::Args{}), false, WrapFunction(std::move(function))};
    overload.results = &ResultNamesOf<typename S::Result>;
    return overload;
}

template <class T, class G>
NativeFunction MakeGetter(G getter) {
    if constexpr (std::is_member_object_pointer_v<G>) {
        return [getter](CallArgs& args) { args.Return(ToScriptValue(args.Self<T>().*getter)); };
    } else if constexpr (std::is_member_function_pointer_v<G>) {
        using S = Signature<G>;
        return [getter](CallArgs& args) {
            T& self = args.Self<T>();
            Invoker<typename S::Result, TypeList<>>::Run(
                args, [&]() -> decltype(auto) { return (self.*getter)(); });
        };
    } else {
        using S = Signature<G>;
        using Split = SplitFirst<typename S::Args>;
        return [getter](CallArgs& args) mutable {
            decltype(auto) self = SelfArg<typename Split::Head>(args);
            Invoker<typename S::Result, TypeList<>>::Run(
                args, [&]() -> decltype(auto) { return getter(self); });
        };
    }
}

/// The PlainGetter of a getter of T, or an empty one where the getter does not read a value
/// that crosses as a PlainResult from an engine object by a data member, a member function
/// without parameters or a callable without captures taking only the receiver.
template <class T, class G>
PlainGetter MakePlainGetter(const G& getter) {
    if constexpr (!std::is_base_of_v<Object, T>) {
        return {};
    } else if constexpr (std::is_member_object_pointer_v<G>) {
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*getter)>;
        if constexpr (kPlainArgument<V> || kValueType<V>) {
            return [getter](Object& self, const std::string& name) {
                return ToPlainResult<V>(EngineSelf<T>(self, name).*getter);
            };
        } else {
            return {};
        }
    } else if constexpr (std::is_member_function_pointer_v<G>) {
        using S = Signature<G>;
        if constexpr (std::is_same_v<typename S::Args, TypeList<>> &&
                      kPlainResult<typename S::Result>) {
            return [getter](Object& self, const std::string& name) {
                // Unlike a field read, the getter runs code: it keeps its receiver alive.
                std::shared_ptr<Object> pinned = self.shared_from_this();
                return ToPlainResult<typename S::Result>((EngineSelf<T>(self, name).*getter)());
            };
        } else {
            return {};
        }
    } else if constexpr (kPlainCallable<G>) {
        using S = Signature<G>;
        using Split = SplitFirst<typename S::Args>;
        if constexpr (std::is_same_v<typename Split::Tail, TypeList<>> &&
                      kEngineSelf<typename Split::Head> && kPlainResult<typename S::Result>) {
            return [getter](Object& self, const std::string& name) {
                std::shared_ptr<Object> pinned = self.shared_from_this();
                return ToPlainResult<typename S::Result>(
                    getter(PlainSelf<typename Split::Head>(self, name)));
            };
        } else {
            return {};
        }
    } else {
        return {};
    }
}

template <class T, class S>
std::pair<NativeFunction, ParamSpec> MakeSetter(S setter) {
    if constexpr (std::is_member_object_pointer_v<S>) {
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*setter)>;
        return {[setter](CallArgs& args) { args.Self<T>().*setter = ArgOf<V>::Get(args, 0); },
                ArgOf<V>::Param()};
    } else if constexpr (std::is_member_function_pointer_v<S>) {
        using V = typename SplitFirst<typename Signature<S>::Args>::Head;
        return {[setter](CallArgs& args) { (args.Self<T>().*setter)(ArgOf<V>::Get(args, 0)); },
                ArgOf<V>::Param()};
    } else {
        using Args = typename Signature<S>::Args;
        using Self = typename SplitFirst<Args>::Head;
        using V = typename SplitFirst<typename SplitFirst<Args>::Tail>::Head;
        return {[setter](CallArgs& args) mutable {
                    decltype(auto) self = SelfArg<Self>(args);
                    setter(self, ArgOf<V>::Get(args, 0));
                },
                ArgOf<V>::Param()};
    }
}

template <class G>
NativeFunction MakeStaticGetter(G getter) {
    if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
        return [getter](CallArgs& args) { args.Return(ToScriptValue(*getter)); };
    } else {
        return WrapFunction(std::move(getter));
    }
}

template <class S>
std::pair<NativeFunction, ParamSpec> MakeStaticSetter(S setter) {
    if constexpr (std::is_pointer_v<S> && !std::is_function_v<std::remove_pointer_t<S>>) {
        using V = std::remove_cv_t<std::remove_pointer_t<S>>;
        return {[setter](CallArgs& args) { *setter = ArgOf<V>::Get(args, 0); }, ArgOf<V>::Param()};
    } else {
        using V = typename SplitFirst<typename Signature<S>::Args>::Head;
        return {WrapFunction(std::move(setter)), ArgOf<V>::Param()};
    }
}

template <class T>
ScriptValue MadeByScript(std::shared_ptr<T> object) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return ScriptValue::OwnedByScript(std::move(object));
    } else {
        return ScriptValue::FromShared(std::move(object));
    }
}

}  // namespace detail

/// Adds members to one bound class. Every method returns the builder for chaining.
template <class T>
class ClassBuilder {
  public:
    ClassBuilder(BindingRegistry& registry, ClassInfo& cls) : registry_(&registry), cls_(&cls) {}

    /// Declares the bound base class: scripts see its members on T, and T's objects fit its
    /// parameters. The base may be registered before or after T.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base class");
        registry_->SetBase(*cls_, typeid(B), [](void* object) -> void* {
            return static_cast<B*>(static_cast<T*>(object));
        });
        return *this;
    }

    /// A constructor taking these native parameter types (std::make_shared<T>(args...)). Scripts
    /// call `Class(...)` or `Class.New(...)`. An engine object made this way is owned by its
    /// script proxy.
    template <class... A>
    ClassBuilder& Constructor() {
        Overload overload{{detail::ArgOf<A>::Param()...}, false, [](CallArgs& args) {
                              detail::Invoker<void, detail::TypeList<A...>>::Run(
                                  args, [&](auto&&... xs) {
                                      args.Return(detail::MadeByScript(
                                          std::make_shared<T>(std::forward<decltype(xs)>(xs)...)));
                                  });
                          }};
        overload.results = &detail::ResultNamesOf<T*>;
        registry_->AddConstructor(*cls_, std::move(overload));
        return *this;
    }
    /// A constructor made by a native factory taking the script's arguments.
    template <class F>
    ClassBuilder& Factory(F factory) {
        registry_->AddConstructor(*cls_, detail::MakeStatic(std::move(factory)));
        return *this;
    }

    /// An instance method: a member function pointer, or a callable whose first parameter is the
    /// receiver (T&, const T& or T*). Registering a name again adds an overload.
    template <class F>
    ClassBuilder& Method(const std::string& name, F function) {
        Overload overload = detail::MakeMethod<T>(function);
        overload.plain = detail::MakePlainMethod<T>(function);
        overload.results = detail::ResultNamesOfCall<F>();
        registry_->AddMethod(*cls_, name, false, std::move(overload));
        return *this;
    }
    /// An instance method that reads its arguments itself; takes any number of arguments.
    ClassBuilder& RawMethod(const std::string& name, NativeFunction function) {
        registry_->AddMethod(*cls_, name, false, Overload{{}, true, std::move(function)});
        return *this;
    }
    /// A static method: a function pointer or a callable.
    template <class F>
    ClassBuilder& StaticMethod(const std::string& name, F function) {
        registry_->AddMethod(*cls_, name, true, detail::MakeStatic(std::move(function)));
        return *this;
    }
    ClassBuilder& RawStaticMethod(const std::string& name, NativeFunction function) {
        registry_->AddMethod(*cls_, name, true, Overload{{}, true, std::move(function)});
        return *this;
    }

    /// A readable and writable property. Getter: a member function pointer, a data member
    /// pointer, or a callable taking the receiver; setter likewise (with the value after the
    /// receiver).
    template <class G, class S>
    ClassBuilder& Property(const std::string& name, G getter, S setter) {
        auto [write, param] = detail::MakeSetter<T>(std::move(setter));
        PlainGetter plain = detail::MakePlainGetter<T>(getter);
        ResultNames type = detail::GetterType<T, G>();
        registry_->AddProperty(*cls_, name, false, detail::MakeGetter<T>(std::move(getter)),
                               std::move(write), param, std::move(plain), type);
        return *this;
    }
    /// A readable and writable data member.
    template <class V, class C>
    ClassBuilder& Property(const std::string& name, V C::*field) {
        return Property(name, field, field);
    }
    /// A property that scripts can read only; assigning it raises the read-only error.
    template <class G>
    ClassBuilder& ReadOnly(const std::string& name, G getter) {
        PlainGetter plain = detail::MakePlainGetter<T>(getter);
        ResultNames type = detail::GetterType<T, G>();
        registry_->AddProperty(*cls_, name, false, detail::MakeGetter<T>(std::move(getter)), {},
                               std::nullopt, std::move(plain), type);
        return *this;
    }

    /// A static property: getter a callable or a pointer to a variable, setter a callable taking
    /// the value or the same pointer.
    template <class G, class S>
    ClassBuilder& StaticProperty(const std::string& name, G getter, S setter) {
        auto [write, param] = detail::MakeStaticSetter(std::move(setter));
        ResultNames type = detail::GetterType<void, G>();
        registry_->AddProperty(*cls_, name, true, detail::MakeStaticGetter(std::move(getter)),
                               std::move(write), param, {}, type);
        return *this;
    }
    /// A readable and writable class-wide variable.
    template <class V>
    ClassBuilder& StaticProperty(const std::string& name, V* variable) {
        return StaticProperty(name, variable, variable);
    }
    template <class G>
    ClassBuilder& StaticReadOnly(const std::string& name, G getter) {
        ResultNames type = detail::GetterType<void, G>();
        registry_->AddProperty(*cls_, name, true, detail::MakeStaticGetter(std::move(getter)), {},
                               std::nullopt, {}, type);
        return *this;
    }
    /// A read-only static value (enumeration members, constants).
    ClassBuilder& Constant(const std::string& name, ScriptValue value) {
        registry_->AddProperty(
            *cls_, name, true, [value](CallArgs& args) { args.Return(value); }, {}, std::nullopt,
            {}, detail::KindType(value.GetKind()));
        return *this;
    }

    const ClassInfo& Info() const { return *cls_; }

  private:
    BindingRegistry* registry_;
    ClassInfo* cls_;
};

/// Adds classes, functions and values to one module: "" is the global module; a dotted name is a
/// sub-module ("ZindleEngine.UI" is the table UI inside the global table ZindleEngine).
class ModuleBuilder {
  public:
    ModuleBuilder(BindingRegistry& registry, std::string name)
        : registry_(&registry), name_(std::move(name)) {}

    template <class T>
    ClassBuilder<T> Class(const std::string& name) {
        bool (*isInstance)(const Object*) = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            isInstance = [](const Object* object) {
                return dynamic_cast<const T*>(object) != nullptr;
            };
        }
        ClassInfo& cls =
            registry_->AddClass(name_, name, typeid(T), std::is_base_of_v<Object, T>, isInstance);
        return ClassBuilder<T>(*registry_, cls);
    }

    /// A function of the module; registering a name again adds an overload.
    template <class F>
    ModuleBuilder& Function(const std::string& name, F function) {
        registry_->AddFunction(name_, name, detail::MakeStatic(std::move(function)));
        return *this;
    }
    ModuleBuilder& RawFunction(const std::string& name, NativeFunction function) {
        registry_->AddFunction(name_, name, Overload{{}, true, std::move(function)});
        return *this;
    }
    /// A plain field of the module table.
    ModuleBuilder& Value(const std::string& name, const ScriptValue& value) {
        registry_->SetValue(name_, name, value);
        return *this;
    }
    /// A table of named integers (an enumeration) in the module.
    ModuleBuilder& Enum(const std::string& name,
                        const std::vector<std::pair<std::string, std::int64_t>>& entries) {
        registry_->AddEnum(name_, name, entries);
        return *this;
    }
    /// Makes the module's table exist even while nothing is registered in it.
    ModuleBuilder& Declare() {
        registry_->AddModule(name_);
        return *this;
    }
    ModuleBuilder Module(const std::string& name) const {
        return ModuleBuilder(*registry_, name_.empty() ? name : name_ + "." + name);
    }

    const std::string& Name() const { return name_; }

  private:
    BindingRegistry* registry_;
    std::string name_;
};

/// Module names shared by the bindings.
inline constexpr const char* kGlobalModule = "";
inline constexpr const char* kEngineModule = "ZindleEngine";
inline constexpr const char* kEngineUIModule = "ZindleEngine.UI";
inline constexpr const char* kEventSystemsModule = "ZindleEngine.EventSystems";
inline constexpr const char* kFrameworkModule = "Quellan";
inline constexpr const char* kTweenModule = "ZindleTween";
inline constexpr const char* kSkeletonModule = "ZindleSkeleton";

}  // namespace zindle::lua
