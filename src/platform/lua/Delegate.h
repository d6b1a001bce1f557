#pragma once
// Delegate factories: script functions as native callbacks, and native callbacks as script
// functions. A bound operation that takes a std::function gets one made from the script's
// function automatically.

#include <functional>

#include "platform/lua/Invoke.h"
#include "platform/lua/ScriptConvert.h"

namespace zindle::lua {

namespace detail {

template <class Sig>
struct DelegateMaker;

template <class R, class... A>
struct DelegateMaker<R(A...)> {
    static std::function<R(A...)> Make(ScriptFunction function) {
        if (!function.IsPresent()) return {};
        return [function = std::move(function)](A... args) -> R {
            // A delegate outliving its function (released, or the host closed) does nothing.
            if (!function.IsPresent()) {
                if constexpr (std::is_void_v<R>) {
                    return;
                } else {
                    return R{};
                }
            }
            if constexpr (std::is_void_v<R>) {
                function.Call(args...);
            } else {
                return function.template CallFor<std::remove_cvref_t<R>>(args...);
            }
        };
    }
};

}  // namespace detail

/// A native callback that calls `function` with its arguments (converted as in
/// ScriptFunction::Call) and converts the first result to R (R{} when there is none). An absent
/// function gives an empty std::function; a delegate whose function is released later does
/// nothing. Script errors come out of the callback as ScriptError.
template <class Sig>
std::function<Sig> MakeDelegate(ScriptFunction function) {
    return detail::DelegateMaker<Sig>::Make(std::move(function));
}

/// Native callbacks cross as delegates: a script function in (nil gives an empty callback), a
/// callable script function out.
template <class R, class... A>
struct ScriptConvert<std::function<R(A...)>> {
    static std::string Name(const TypeNamer&) { return "function"; }
    static int Match(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Function ||
            value.GetKind() == ScriptValue::Kind::Native) {
            return kExact;
        }
        return value.GetKind() == ScriptValue::Kind::Nil ? kConvertible : kNoMatch;
    }
    static std::function<R(A...)> From(const ScriptValue& value) {
        if (value.GetKind() == ScriptValue::Kind::Native) {
            throw ArgumentError("a native function cannot be taken back as a callback");
        }
        return MakeDelegate<R(A...)>(value.AsFunction());
    }
    static ScriptValue To(const std::function<R(A...)>& value) {
        if (!value) return {};
        NativeFunction call = detail::WrapFunction(value);
        // No overload choice guards a bare native function: check the arguments here.
        return ScriptValue::Native([call = std::move(call)](CallArgs& args) {
            detail::CheckArguments(args, detail::ParamSpecs(detail::TypeList<A...>{}));
            call(args);
        });
    }
};

}  // namespace zindle::lua
