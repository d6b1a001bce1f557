#pragma once
// The triangles a graphic draws, ready for the renderer.

#include "platform/ui/UIVertex.h"

#include <cstdint>
#include <vector>

namespace zindle::ui {

/// Vertices in the graphic's local space and a triangle list of indices into them (three per
/// triangle). To draw: transform positions by the graphic's local-to-world matrix, then through
/// the canvas's camera (or as screen pixels for an overlay canvas); multiply vertex colours by
/// the canvas-group alpha; sample the graphic's main texture (white when it has none) at uv0.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace zindle::ui
