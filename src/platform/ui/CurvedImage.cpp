/*
 * Warps a sprite between two Bézier edges by sampling both at the same parameter and filling the
 * space between with a grid of cells. The setters validate or clamp their input and mark the
 * vertices dirty; OnPopulateMesh relies on those checks and does none of its own.
 */
#include "platform/ui/CurvedImage.h"

#include "platform/ui/VertexHelper.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zindle::ui {

// Inner points at exact thirds make the curve's x equal t, so at rest the texture is spread evenly
// along the edge.
CurvedImage::CurvedImage()
    : lower_{{0.0f, 0.0f}, {1.0f / 3.0f, 0.0f}, {2.0f / 3.0f, 0.0f}, {1.0f, 0.0f}},
      upper_{{0.0f, 1.0f}, {1.0f / 3.0f, 1.0f}, {2.0f / 3.0f, 1.0f}, {1.0f, 1.0f}} {}

std::size_t CurvedImage::PointIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kPointCount))
        throw std::out_of_range("CurvedImage: no control point " + std::to_string(index));
    return static_cast<std::size_t>(index);
}

// Bezier reads p[0] to p[3] unchecked, so each edge must hold exactly four points. The setters
// call this before the move, so a rejected list leaves the old edge in place.
void CurvedImage::CheckCount(const std::vector<glm::vec2>& points) {
    if (points.size() != kPointCount)
        throw std::invalid_argument("CurvedImage: an edge takes 4 control points, not " +
                                    std::to_string(points.size()));
}

void CurvedImage::setLowerPoints(std::vector<glm::vec2> points) {
    CheckCount(points);
    lower_ = std::move(points);
    SetVerticesDirty();
}

void CurvedImage::setUpperPoints(std::vector<glm::vec2> points) {
    CheckCount(points);
    upper_ = std::move(points);
    SetVerticesDirty();
}

void CurvedImage::SetLowerPoint(int index, glm::vec2 ratio) {
    lower_[PointIndex(index)] = ratio;
    SetVerticesDirty();
}

void CurvedImage::SetUpperPoint(int index, glm::vec2 ratio) {
    upper_[PointIndex(index)] = ratio;
    SetVerticesDirty();
}

glm::vec2 CurvedImage::GetLowerPoint(int index) const {
    return lower_[PointIndex(index)];
}

glm::vec2 CurvedImage::GetUpperPoint(int index) const {
    return upper_[PointIndex(index)];
}

void CurvedImage::setHorizontalSegments(int segments) {
    // At least one segment, since OnPopulateMesh divides by this count.
    horizontalSegments_ = std::clamp(segments, 1, kMaxSegments);
    SetVerticesDirty();
}

void CurvedImage::setVerticalSegments(int segments) {
    verticalSegments_ = std::clamp(segments, 1, kMaxSegments);
    SetVerticesDirty();
}

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve meets p[0] at
// t = 0 and p[3] at t = 1.
glm::vec2 CurvedImage::Bezier(const std::vector<glm::vec2>& p, float t) {
    const float s = 1.0f - t;
    return s * s * s * p[0] + 3.0f * s * s * t * p[1] + 3.0f * s * t * t * p[2] + t * t * t * p[3];
}

void CurvedImage::OnPopulateMesh(VertexHelper& vertexHelper) {
    const Rect rect = GetDrawRect();
    // Without a textured sprite the coordinates span the whole 0 to 1 range. Otherwise the
    // sprite's pixel rectangle is scaled by the texture size: x 32 and width 64 in a 256 pixel
    // wide texture give 0.125 and 0.25.
    Rect uv{0, 0, 1, 1};
    const auto& active = activeSprite();
    if (active && active->texture()) {
        const float w = static_cast<float>(active->texture()->width());
        const float h = static_cast<float>(active->texture()->height());
        const Rect& r = active->rect();
        uv = {r.x / w, r.y / h, r.width / w, r.height / h};
    }
    const Color32 tint = ToColor32(color());
    const int columns = horizontalSegments_;
    const int rows = verticalSegments_;
    // Vertices go in column by column, each from bottom to top; the index arithmetic below depends
    // on this order. The default 32 by 2 cells make 33 × 3 = 99 vertices.
    for (int i = 0; i <= columns; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(columns);
        const glm::vec2 bottom = Bezier(lower_, u);
        const glm::vec2 top = Bezier(upper_, u);
        for (int j = 0; j <= rows; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(rows);
            const glm::vec2 ratio = bottom + (top - bottom) * v;
            vertexHelper.AddVert({rect.x + ratio.x * rect.width, rect.y + ratio.y * rect.height, 0},
                                 tint, {uv.x + u * uv.width, uv.y + v * uv.height});
        }
    }
    const int stride = rows + 1;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // With two rows the stride is 3, so the cell at i = 1, j = 0 has a = 3, b = 4, c = 7
            // and d = 6.
            const int a = i * stride + j;  // bottom left of the cell
            const int b = a + 1;           // top left
            const int c = b + stride;      // top right
            const int d = a + stride;      // bottom right
            vertexHelper.AddTriangle(a, b, c);
            vertexHelper.AddTriangle(c, d, a);
        }
    }
}

}  // namespace zindle::ui
