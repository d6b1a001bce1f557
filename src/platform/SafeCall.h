#pragma once
// Runs engine-called code so that an exception escaping it is logged and the frame goes on.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace zindle {

class Component;

/// Logs an exception that escaped a callback: Log::Error with the callback's moment, the
/// component's type and object name (when `who` is given) and the exception's text.
void LogCallbackException(const Component* who, std::string_view moment, std::exception_ptr error);

/// Calls `fn()`; an exception escaping it is logged (see LogCallbackException) and swallowed.
/// Returns whether `fn` returned normally. Use for every call into components and hooks.
template <class Fn>
bool SafeCall(const Component* who, std::string_view moment, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        LogCallbackException(who, moment, std::current_exception());
        return false;
    }
}

/// The text of an exception: what() for std::exception, a fixed text for anything else.
std::string ExceptionText(std::exception_ptr error);

}  // namespace zindle
