/*
 * Builds one row of two vertices per colour, from the top edge down, and joins neighbouring rows
 * into bands. Replacing the list marks the vertices dirty.
 */
#include "platform/ui/ColoredTape.h"

#include "platform/ui/UIVertex.h"
#include "platform/ui/VertexHelper.h"

namespace zindle::ui {

void ColoredTape::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    SetVerticesDirty();
}

void ColoredTape::OnPopulateMesh(VertexHelper& vertexHelper) {
    if (colors_.empty()) return;
    const Rect r = GetDrawRect();
    const Color& tint = color();
    auto tinted = [&](const Color& c) {
        return ToColor32({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    };
    // A single colour is a band whose two edges share it.
    const std::size_t edges = colors_.size() == 1 ? 2 : colors_.size();
    // t runs from 0 at the top to 1 at the bottom: three colours land at 0, 0.5 and 1. With at
    // least two edges, the division is never by zero.
    for (std::size_t i = 0; i < edges; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(edges - 1);
        const float y = r.yMax() - t * r.height;
        const Color32 c = tinted(colors_[colors_.size() == 1 ? 0 : i]);
        vertexHelper.AddVert({r.xMin(), y, 0}, c, {0, 1 - t});
        vertexHelper.AddVert({r.xMax(), y, 0}, c, {1, 1 - t});
    }
    // Row i owns vertices 2i (left) and 2i + 1 (right), so band 1 joins 2 and 3 to 4 and 5.
    for (std::size_t i = 0; i + 1 < edges; ++i) {
        const int top = static_cast<int>(2 * i);
        const int bottom = top + 2;
        vertexHelper.AddTriangle(bottom, top, top + 1);
        vertexHelper.AddTriangle(top + 1, bottom + 1, bottom);
    }
}

}  // namespace zindle::ui
