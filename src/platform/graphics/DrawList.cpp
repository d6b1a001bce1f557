/*
 * Records a frame as an ordered run of items over shared storage: a mesh item is a range of one
 * vertex array and one index array, a text item a position in the text array. AddQuad goes through
 * AddMesh, which checks its input and then either extends the last item or opens a new one. The
 * matrix builders at the end give transforms for meshes whose positions are not top-left screen
 * pixels.
 */
#include "platform/graphics/DrawList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindle {
namespace {

// Halves round up: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t Channel(float value) {
    // Written so that NaN lands on 0 rather than on an undefined conversion.
    float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

Rgba8 ToRgba8(const Color& color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

// The checks all come before the first change to the list, so a rejected mesh leaves nothing
// behind in it.
void DrawList::AddMesh(std::span<const DrawVertex> vertices, std::span<const int> indices,
                       std::shared_ptr<const Texture2D> texture, const std::optional<Rect>& clip,
                       const std::optional<glm::mat4>& transform) {
    std::size_t triangleCorners = indices.empty() ? vertices.size() : indices.size();
    if (triangleCorners % 3 != 0)
        throw std::invalid_argument("DrawList::AddMesh: " + std::to_string(triangleCorners) +
                                    " corners do not make whole triangles");
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            throw std::invalid_argument("DrawList::AddMesh: index " + std::to_string(index) +
                                        " lies outside the " + std::to_string(vertices.size()) +
                                        " vertices");
    }
    // Zero corners here means that vertices and indices are both empty; returning keeps an item
    // without triangles out of the list.
    if (triangleCorners == 0) return;
    if (vertices.size() > kMaxMeshSize || triangleCorners > kMaxMeshSize)
        throw std::invalid_argument("DrawList::AddMesh: " + std::to_string(vertices.size()) +
                                    " vertices and " + std::to_string(triangleCorners) +
                                    " corners pass the mesh limit of " +
                                    std::to_string(kMaxMeshSize));

    // The renderer counts a mesh's vertices and corners in int: a join stays within that.
    const bool fits = !items_.empty() &&
                      items_.back().vertexCount + vertices.size() <= kMaxMeshSize &&
                      items_.back().indexCount + triangleCorners <= kMaxMeshSize;
    // A new item starts at the current end of both arrays with zero counts, so the code below
    // fills it just as it extends a joined one.
    if (!fits || !JoinsLast(texture, clip, transform)) {
        DrawItem item;
        item.kind = DrawItemKind::Mesh;
        item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        item.firstIndex = static_cast<std::uint32_t>(indices_.size());
        item.texture = std::move(texture);
        item.clip = clip;
        item.transform = transform;
        items_.push_back(std::move(item));
    }
    DrawItem& mesh = items_.back();
    // Indices count from the mesh's first vertex, so a joined mesh shifts its own.
    int base = static_cast<int>(mesh.vertexCount);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            indices_.push_back(base + static_cast<int>(i));
    } else {
        // A quad joined to one earlier quad has base 4, so its 0, 1, 2, 0, 2, 3 is stored as 4, 5,
        // 6, 4, 6, 7.
        for (int index : indices) indices_.push_back(base + index);
    }
    // The counts grow last because base had to be the vertex count from before this mesh.
    mesh.vertexCount += static_cast<std::uint32_t>(vertices.size());
    mesh.indexCount += static_cast<std::uint32_t>(triangleCorners);
}

void DrawList::AddQuad(const Rect& rect, Rgba8 color, std::shared_ptr<const Texture2D> texture,
                       const Rect& uv, const std::optional<Rect>& clip) {
    const DrawVertex corners[4] = {
        {{rect.xMin(), rect.yMin()}, color, {uv.xMin(), uv.yMin()}},
        {{rect.xMax(), rect.yMin()}, color, {uv.xMax(), uv.yMin()}},
        {{rect.xMax(), rect.yMax()}, color, {uv.xMax(), uv.yMax()}},
        {{rect.xMin(), rect.yMax()}, color, {uv.xMin(), uv.yMax()}},
    };
    // The corners run around the rectangle from (xMin, yMin), so both triangles share the diagonal
    // from corner 0 to corner 2.
    static constexpr int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};
    AddMesh(corners, kTwoTriangles, std::move(texture), clip);
}

// A text also ends the run of the mesh before it: a later mesh cannot join across it, which keeps
// the drawing order.
void DrawList::AddText(DrawText text) {
    DrawItem item;
    item.kind = DrawItemKind::Text;
    item.textIndex = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(std::move(text));
    items_.push_back(std::move(item));
}

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    texts_.clear();
    clearColor_ = Color::Black();
}

// Textures compare by pointer, so equal pixels in two texture objects still make two items.
bool DrawList::JoinsLast(const std::shared_ptr<const Texture2D>& texture,
                         const std::optional<Rect>& clip,
                         const std::optional<glm::mat4>& transform) const {
    if (items_.empty()) return false;
    const DrawItem& last = items_.back();
    return last.kind == DrawItemKind::Mesh && last.texture == texture && last.clip == clip &&
           last.transform == transform;
}

glm::mat4 DrawList::ScreenFromClipSpace(int screenWidth, int screenHeight) {
    // Columns: x' = (x + 1) * w / 2, y' = (1 - y) * h / 2.
    glm::mat4 m(1.0f);
    // glm indexes by column, then row. For 1080 by 1920, clip (-1, 1) maps to (0, 0) and (1, -1)
    // to (1080, 1920). The offsets in column 3 are multiplied by w, so they survive the later
    // division by it.
    m[0][0] = screenWidth * 0.5f;
    m[1][1] = -screenHeight * 0.5f;
    m[3][0] = screenWidth * 0.5f;
    m[3][1] = screenHeight * 0.5f;
    return m;
}

glm::mat4 DrawList::ScreenFromBottomLeft(int screenHeight) {
    glm::mat4 m(1.0f);
    // With a height of 1920, y = 0 maps to 1920 and y = 1920 to 0; x is unchanged.
    m[1][1] = -1.0f;
    m[3][1] = static_cast<float>(screenHeight);
    return m;
}

}  // namespace zindle
