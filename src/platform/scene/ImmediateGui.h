#pragma once
// The immediate-mode UI record: what the OnGUI pass of a frame asked to draw.

#include "platform/base/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace zindle {

/// One label: a text in a rectangle of screen pixels (x, y from the top-left corner).
struct GuiLabel {
    Rect rect;
    std::string text;
    bool operator==(const GuiLabel&) const = default;
};

/// Collects the labels of one immediate-mode pass; the engine owns one and keeps the list of
/// the last completed pass for the renderer.
class ImmediateGui {
  public:
    /// Starts a pass: clears the list; GUI calls are accepted until EndPass.
    void BeginPass();
    void EndPass();
    bool InPass() const { return inPass_; }
    void AddLabel(const Rect& rect, std::string_view text);
    /// The labels of the last pass (of the pass under way while one runs).
    const std::vector<GuiLabel>& Labels() const { return labels_; }

  private:
    bool inPass_ = false;
    std::vector<GuiLabel> labels_;
};

/// Immediate-mode drawing calls, usable only inside Behaviour::OnGUI of the running engine.
struct GUI {
    /// Records a label for this frame. Throws std::logic_error outside OnGUI.
    static void Label(const Rect& rect, std::string_view text);
};

}  // namespace zindle
