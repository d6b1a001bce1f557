#pragma once
// A text label drawn in its rectangle.

#include <string>

#include "platform/graphics/DrawList.h"
#include "platform/ui/Graphic.h"

namespace zindle::ui {

/// The text is kept for the renderer, which lays it out in the rectangle (alignment, font
/// size in UI units, line spacing) with the named font (empty: the default font). The mesh is
/// one quad over the whole rectangle (bottom left, top left, top right, bottom right, uv 0 … 1)
/// in the colour: draw it textured with the text rendered into a rectangle-sized picture, never
/// as a plain quad; mesh modifiers (gradients) then colour the text.
class Text : public Graphic {
  public:
    /// The renderer's text alignment: the UI and the draw list share one set of positions.
    using Alignment = TextAlignment;
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style);
    /// Line height as a multiple of the font's.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    /// The font's name; empty for the default font.
    const std::string& font() const { return font_; }
    void setFont(std::string font);

    std::string TypeName() const override { return "Text"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    std::string text_;
    int fontSize_ = 32;
    Alignment alignment_ = Alignment::MiddleCenter;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    std::string font_;
};

}  // namespace zindle::ui
