/*
 * Turns an exception caught around a callback into a single error line in the log.
 */
#include "platform/base/SafeCall.h"

#include "platform/base/Log.h"

namespace zindle {

std::string ExceptionText(std::exception_ptr error) {
    try {
        // Rethrowing recovers the exception's type; `error` must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogCallbackException(const CallerInfo& who, std::string_view moment,
                          std::exception_ptr error) {
    std::string text = "Exception in ";
    // Unknown parts drop out with their punctuation: "Door", "Update" and "Gate" give `Door.Update
    // on "Gate"`.
    if (!who.type.empty()) text += who.type + ".";
    text += moment;
    if (!who.object.empty()) text += " on \"" + who.object + "\"";
    text += ": " + ExceptionText(error);
    Log::Error(text);
}

}  // namespace zindle
