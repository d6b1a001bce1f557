#pragma once
// Compile-time glue between native signatures and CallArgs: which script arguments a native
// parameter list takes, how they are converted, and how results go back.

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/CallArgs.h"
#include "platform/lua/ScriptConvert.h"

namespace zindle::lua {

/// One native parameter as overload choice sees it: its name for messages and its matcher.
struct ParamSpec {
    std::string (*name)(const TypeNamer&);
    int (*match)(const ScriptValue&);
};

namespace detail {

template <class... A>
struct TypeList {};

template <class List>
struct SplitFirst;
template <class First, class... Rest>
struct SplitFirst<TypeList<First, Rest...>> {
    using Head = First;
    using Tail = TypeList<Rest...>;
};

/// Result and parameter types of functions, function pointers, member function pointers and
/// callables (through their call operator).
template <class F>
struct Signature : Signature<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class R, class... A>
struct Signature<R(A...)> {
    using Result = R;
    using Args = TypeList<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...)> : Signature<R(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R(A...)> {
    using Class = C;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R(A...)> {
    using Class = C;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R(A...)> {
    using Class = C;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R(A...)> {
    using Class = C;
};

template <class T>
concept ObjectClass = requires {
    ScriptConvert<T>::kIsObject;
};

template <class T>
struct IsTuple : std::false_type {};
template <class... E>
struct IsTuple<std::tuple<E...>> : std::true_type {};

/// How a parameter of type A takes its script argument: references to bound classes refer to
/// the native object itself; everything else is converted by value.
template <class A>
struct ArgOf {
    using Bare = std::remove_cvref_t<A>;
    static constexpr bool kObjectReference = std::is_reference_v<A> && ObjectClass<Bare>;
    static_assert(!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>> ||
                      kObjectReference,
                  "a non-const reference parameter cannot take a script value");

    static ParamSpec Param() { return {&ScriptConvert<Bare>::Name, &ScriptConvert<Bare>::Match}; }

    static decltype(auto) Get(const CallArgs& args, int index) {
        if constexpr (kObjectReference) {
            Bare* object = ScriptConvert<Bare>::Pointer(args[index]);
            if (object == nullptr) {
                throw ArgumentError("argument #" + std::to_string(index + 1) + " is " +
                                    args[index].KindName());
            }
            return static_cast<A>(*object);
        } else {
            return ScriptConvert<Bare>::From(args[index]);
        }
    }
};

template <class... A>
std::vector<ParamSpec> ParamSpecs(TypeList<A...>) {
    return {ArgOf<A>::Param()...};
}

/// The receiver argument of a callable bound as an instance member (T&, const T& or T*).
template <class S>
decltype(auto) SelfArg(const CallArgs& args) {
    if constexpr (std::is_pointer_v<S>) {
        return &args.Self<std::remove_cv_t<std::remove_pointer_t<S>>>();
    } else {
        return args.Self<std::remove_cvref_t<S>>();
    }
}

template <class R, class V>
void ReturnResult(CallArgs& args, V&& value) {
    using Bare = std::remove_cvref_t<R>;
    if constexpr (IsTuple<Bare>::value) {
        std::apply([&](const auto&... element) { (args.Return(ToScriptValue(element)), ...); },
                   value);
    } else if constexpr (std::is_lvalue_reference_v<R> && ObjectClass<Bare>) {
        args.Return(PointerToScript(&value));
    } else {
        args.Return(ToScriptValue(value));
    }
}

/// Converts the arguments for a parameter list, runs `call` with them and returns its result.
template <class R, class List>
struct Invoker;
template <class R, class... A>
struct Invoker<R, TypeList<A...>> {
    template <class F>
    static void Run(CallArgs& args, F&& call) {
        RunIndexed(args, call, std::index_sequence_for<A...>{});
    }

  private:
    template <class F, std::size_t... I>
    static void RunIndexed(CallArgs& args, F& call, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(ArgOf<A>::Get(args, static_cast<int>(I))...);
        } else {
            ReturnResult<R>(args, call(ArgOf<A>::Get(args, static_cast<int>(I))...));
        }
    }
};

/// Throws ArgumentError unless the arguments fit the parameters.
void CheckArguments(const CallArgs& args, const std::vector<ParamSpec>& params);

/// A native callable as a script-callable function taking all its parameters from the script.
template <class F>
NativeFunction WrapFunction(F function) {
    using S = Signature<F>;
    return [function](CallArgs& args) mutable {
        Invoker<typename S::Result, typename S::Args>::Run(
            args, [&](auto&&... xs) -> decltype(auto) {
                return function(std::forward<decltype(xs)>(xs)...);
            });
    };
}

}  // namespace detail
}  // namespace zindle::lua
