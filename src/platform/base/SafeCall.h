#pragma once
// Runs engine-called code so that an exception escaping it is logged and the frame goes on.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace zindle {

/// Who a failing callback belongs to: its type and the name of its object, each possibly empty.
struct CallerInfo {
    std::string type;
    std::string object;
};

/// Logs an exception that escaped a callback as a failure (Log::Failure): its line names the
/// callback's moment, the caller's type and object name (when known) and the exception's text.
void LogCallbackException(const CallerInfo& who, std::string_view moment, std::exception_ptr error);

/// A hook that belongs to nobody.
inline CallerInfo DescribeCaller(std::nullptr_t) {
    return {};
}

/// Calls `fn()`; an exception escaping it is logged (see LogCallbackException) and swallowed.
/// Returns whether `fn` returned normally. Use for every call into components and hooks.
/// `who` is described by a `DescribeCaller(who)` found beside its type (the scene module
/// describes components); the description is built only when something was thrown.
template <class Who, class Fn>
bool SafeCall(const Who& who, std::string_view moment, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        LogCallbackException(DescribeCaller(who), moment, std::current_exception());
        return false;
    }
}

/// The text of an exception: what() for std::exception, a fixed text for anything else.
std::string ExceptionText(std::exception_ptr error);
/// The script call stack a TracedError carries; empty for any other exception.
std::string TracebackOf(std::exception_ptr error);
/// Logs a caught exception as a failure whose line is `context` followed by its text.
void LogFailureOf(std::string_view context, std::exception_ptr error);

}  // namespace zindle
