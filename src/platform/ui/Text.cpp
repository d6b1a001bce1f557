#include "platform/ui/Text.h"

namespace zindle::ui {

// Text changes leave the quad as it is but tell the renderer its picture is stale.
void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetMaterialDirty();
}

void Text::setFontSize(int size) {
    fontSize_ = size;
    SetMaterialDirty();
}

void Text::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    SetMaterialDirty();
}

void Text::setFontStyle(FontStyle style) {
    fontStyle_ = style;
    SetMaterialDirty();
}

void Text::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    SetMaterialDirty();
}

void Text::setFont(std::string font) {
    font_ = std::move(font);
    SetMaterialDirty();
}

}  // namespace zindle::ui
