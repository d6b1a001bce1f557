/*
 * Turns a caught exception into a logged failure. LogCallbackException builds the prefix naming
 * the callback, and LogFailureOf adds the exception's text and script traceback. Each helper
 * rethrows the exception_ptr to learn its type, so the pointer must not be null.
 */
#include "platform/base/SafeCall.h"

#include "platform/base/Log.h"
#include "platform/base/TracedError.h"

namespace zindle {

std::string ExceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string TracebackOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TracedError& traced) {
        return traced.Traceback();
    } catch (...) {
        return {};
    }
}

void LogFailureOf(std::string_view context, std::exception_ptr error) {
    const std::string message = ExceptionText(error);
    // The failure only views these temporary strings, which last until the call returns.
    Log::Failure({std::string(context) + message, message, TracebackOf(error)});
}

void LogCallbackException(const CallerInfo& who, std::string_view moment,
                          std::exception_ptr error) {
    // Type "Door", moment "Open" and object "Gate" give: Exception in Door.Open on "Gate": and
    // then the text.
    std::string text = "Exception in ";
    if (!who.type.empty()) text += who.type + ".";
    text += moment;
    if (!who.object.empty()) text += " on \"" + who.object + "\"";
    text += ": ";
    LogFailureOf(text, error);
}

}  // namespace zindle
