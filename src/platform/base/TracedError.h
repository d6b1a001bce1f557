#pragma once
// An error that knows the script call stack where it was raised, so that whoever logs it can show
// the stack beside the message. The script host's errors are of this kind.

#include <stdexcept>
#include <string>

namespace zindle {

class TracedError : public std::runtime_error {
  public:
    explicit TracedError(const std::string& message, std::string traceback = {})
        : std::runtime_error(message), traceback_(std::move(traceback)) {}

    /// "stack traceback:\n..." as the runtime writes it; empty when none was available.
    const std::string& Traceback() const { return traceback_; }

  private:
    std::string traceback_;
};

}  // namespace zindle
