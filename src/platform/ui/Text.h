#pragma once
// A text label drawn in its rectangle.

#include <string>

#include "platform/ui/Graphic.h"

namespace zindle::ui {

class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }

    std::string TypeName() const override { return "Text"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    std::string text_;
    int fontSize_ = 32;
    Alignment alignment_ = Alignment::MiddleCenter;
};

}  // namespace zindle::ui
