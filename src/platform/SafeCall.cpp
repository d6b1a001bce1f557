/*
 * Turns an escaped exception into one line of the error log, naming the component and object where
 * they are known.
 */
#include "platform/SafeCall.h"

#include "platform/Component.h"
#include "platform/Log.h"

namespace zindle {

// Rethrowing is the way to get at the type behind an exception_ptr; `error` must not be null.
std::string ExceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogCallbackException(const Component* who, std::string_view moment, std::exception_ptr error) {
    std::string text = "Exception in ";
    if (who != nullptr) text += who->TypeName() + ".";
    text += moment;
    // The object name is read only from an attached component. Type Enemy, moment Awake, object
    // Block and text bad give: Exception in Enemy.Awake on "Block": bad.
    if (who != nullptr && who->IsAttached()) text += " on \"" + who->GetName() + "\"";
    text += ": " + ExceptionText(error);
    Log::Error(text);
}

}  // namespace zindle
