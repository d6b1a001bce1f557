#pragma once
// Whether the host's boot stopped before the game ran, and why. The boot code reports the error
// that stopped it; a window shows it (graphics' ErrorOverlay) and the player's exit status tells
// it. Main thread only.

#include <optional>
#include <string>

namespace zindle {

class Engine;

struct BootFailure {
    /// The error's text ("Logic/Game:43: unexpected symbol near '='").
    std::string message;
    /// The script call stack where it was raised ("stack traceback:\n..."), when known.
    std::string traceback;
};

/// An engine service (Install, Find).
class BootReport {
  public:
    /// The report of `engine`, installed on first use.
    static BootReport& Install(Engine& engine);
    /// The report of `engine`, or null when nothing was ever reported on it.
    static const BootReport* Find(const Engine& engine);

    /// Records that the boot stopped. The first report is kept: later ones are what followed
    /// from it.
    void ReportFailure(BootFailure failure);
    const std::optional<BootFailure>& Failure() const { return failure_; }

  private:
    std::optional<BootFailure> failure_;
};

}  // namespace zindle
