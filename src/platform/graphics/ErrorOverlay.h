#pragma once
// What went wrong, on the screen. A boot that stopped (BootReport) shows an error screen over
// everything: what stopped it, the script file and line, the script call stack. Failures logged
// while the game runs (Log::Failure) show a banner at the top with the latest one and how many
// there were; a press on the banner hides it until the next failure. The log holds the same
// texts; a run that draws nothing shows nothing.

#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/graphics/IDrawListProvider.h"
#include "platform/scene/Engine.h"

namespace zindle {

/// A full screen over the game, for an error the game cannot go on from.
struct ErrorScreen {
    /// What happened, in a few words ("The game stopped while starting").
    std::string title;
    /// The error's text; a leading "<script>:<line>:" is shown apart as the place.
    std::string message;
    /// The script call stack ("stack traceback:\n..."), when known.
    std::string traceback;
};

/// An engine service drawn by the RenderSystem above everything else, immediate-mode labels
/// included. Main thread only.
class ErrorOverlay : public IDrawListProvider {
  public:
    /// The title of the screen shown for a stopped boot.
    static constexpr const char* kBootStoppedTitle = "The game stopped while starting";

    /// Installs the overlay of `engine`, or returns the one installed. Only failures logged from
    /// then on reach the banner. Throws std::logic_error when no RenderSystem is installed.
    static ErrorOverlay& Install(Engine& engine);

    explicit ErrorOverlay(Engine& engine);
    ~ErrorOverlay() override;
    ErrorOverlay(const ErrorOverlay&) = delete;
    ErrorOverlay& operator=(const ErrorOverlay&) = delete;

    /// Shows `screen` until ClearScreen, in place of any shown before. A stopped boot shows its
    /// own screen once, in the frame after it was reported.
    void ShowScreen(ErrorScreen screen);
    void ClearScreen() { screen_.reset(); }
    const std::optional<ErrorScreen>& Screen() const { return screen_; }

    /// Whether the banner shows: a failure was logged since the last press on it.
    bool BannerShown() const;
    /// The banner's place in screen pixels (top-left origin).
    Rect BannerRect() const;

    void AppendTo(DrawList& list) override;

    /// The place an error names, as "Logic/Game, line 43": the message's leading
    /// "<script>:<line>:", else the first script frame of the traceback; empty when neither
    /// names one.
    static std::string Location(const std::string& message, const std::string& traceback);

  private:
    void FollowFrame();
    void AppendScreen(DrawList& list, const ErrorScreen& screen) const;
    void AppendBanner(DrawList& list) const;
    float Scale() const;

    Engine& engine_;
    FailureTally failures_;
    int failuresHidden_ = 0;
    bool bootShown_ = false;
    std::optional<ErrorScreen> screen_;
    Engine::HookId hook_ = 0;
};

}  // namespace zindle
