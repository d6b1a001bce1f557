#pragma once
// A message drawn over everything else: the screen dimmed, a title on a red band across the top
// and the message below it, wrapped to the screen's width. For problems the player must show on
// screen rather than only in the log; one message at a time.

#include <string>

#include "platform/graphics/IDrawListProvider.h"
#include "platform/graphics/RenderSystem.h"

namespace zindle {

class Engine;

class MessageOverlay : public IDrawListProvider {
  public:
    /// Above the UI, the immediate-mode labels and the error overlay: the message is the latest
    /// news (a change that does not pack), which a stale boot screen must not hide.
    static constexpr int kDrawOrder = RenderSystem::kAboveLabelsOrder + 1;

    /// The engine's overlay (an engine service, made once), registered with its current
    /// RenderSystem. Throws std::logic_error when no RenderSystem is installed.
    static MessageOverlay& Install(Engine& engine);

    /// Draws on screens of the engine's RenderSystem's size; the engine must outlive it.
    explicit MessageOverlay(Engine& engine);

    /// Shows `title` and `message` ("\n" starts a line) from the next frame on, in place of any
    /// message shown.
    void Show(std::string title, std::string message);
    void Hide();
    bool IsShown() const { return shown_; }
    const std::string& Title() const { return title_; }
    const std::string& Message() const { return message_; }

    void AppendTo(DrawList& list) override;

  private:
    Engine& engine_;
    bool shown_ = false;
    std::string title_;
    std::string message_;
};

}  // namespace zindle
