#pragma once
// The immediate-mode UI record: what the OnGUI pass of a frame asked to draw.

#include "platform/base/Color.h"
#include "platform/base/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace zindle {

/// How a label looks. The default style is the renderer's: white, its label size, with a dark
/// shadow.
struct GUIStyle {
    /// Pixels; 0 or less takes the renderer's label size.
    int fontSize = 0;
    Color textColor = Color::White();
    /// A dark copy of the text one pixel down and right, so it reads over any background.
    bool shadow = true;
    bool operator==(const GUIStyle&) const = default;
};

/// One label: a text in a rectangle of screen pixels (x, y from the top-left corner).
struct GuiLabel {
    Rect rect;
    std::string text;
    GUIStyle style;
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
    void AddLabel(const Rect& rect, std::string_view text, const GUIStyle& style = {});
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
    /// The same in a style of its own.
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
};

}  // namespace zindle
