#pragma once
// The native face of an error raised on the script side.

#include <stdexcept>
#include <string>

#include "platform/base/TracedError.h"

namespace zindle::lua {

/// Raised when running a script fails: not found, syntax error, run-time error, or a native
/// exception that crossed the script side. what() is the script's message, which names the
/// script file and line ("Logic/Game:12: attempt to call a nil value"); Traceback() is the
/// script call stack at the point of the error, when one was available.
class ScriptError : public TracedError {
  public:
    using TracedError::TracedError;
};

/// Raised by a bound native operation to reject its arguments; the host turns it into the script
/// error "invalid arguments to method: Class.Method: ..." (the detail is this message).
class ArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace zindle::lua
