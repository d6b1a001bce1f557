#pragma once
// What one frame draws, in order: triangle meshes and texts over a clear colour. The UI and
// anything else that draws fills a DrawList; the Renderer turns it into pixels. Building one
// needs no renderer, and a list cleared and refilled each frame keeps its storage.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/graphics/Texture2D.h"

namespace zindle {

/// `color` as 8-bit channels, each clamped to [0, 1] first and rounded.
Rgba8 ToRgba8(const Color& color);

/// One corner of a triangle.
struct DrawVertex {
    /// Screen pixels from the top-left corner, y downward, unless the mesh has a transform.
    glm::vec2 position{0, 0};
    /// Multiplies the texture's pixel (or white when the mesh has no texture).
    Rgba8 color{255, 255, 255, 255};
    /// Texture coordinates: (0, 0) is the top-left corner of the texture's first row, (1, 1) the
    /// bottom-right corner of its last row.
    glm::vec2 uv{0, 0};
};

/// Where a text sits in its rectangle: vertical position first, then horizontal. The UI text
/// uses the same type.
enum class TextAlignment {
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

/// A text item.
struct DrawText {
    /// UTF-8; "\n" starts a new line.
    std::string text;
    /// Screen pixels from the top-left corner. The text is placed in it by `alignment`; it is not
    /// cut at the rectangle's border (give a `clip` for that).
    Rect rect;
    /// The font's size in pixels; items of size 0 or less draw nothing.
    int fontSize = 32;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Whether lines break at spaces to fit the rectangle's width.
    bool wrap = false;
    /// Screen pixels outside which nothing of the text is drawn.
    std::optional<Rect> clip;
};

enum class DrawItemKind { Mesh, Text };

/// One entry of the list. A mesh is a range of the list's vertices and indices; its indices count
/// from its own first vertex, three per triangle.
struct DrawItem {
    DrawItemKind kind = DrawItemKind::Mesh;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    /// Null draws the vertex colours alone (a white texture).
    std::shared_ptr<const Texture2D> texture;
    /// Screen pixels outside which nothing of the mesh is drawn.
    std::optional<Rect> clip;
    /// Maps vertex positions (x, y, 0, 1) to screen pixels, with the division by w.
    std::optional<glm::mat4> transform;
    /// For a text item: its index in Texts().
    std::uint32_t textIndex = 0;
};

/// A frame's draw items. Main thread only.
class DrawList {
  public:
    /// The most vertices, and the most triangle corners, one drawn mesh holds: what the
    /// renderer's int counts reach.
    static constexpr std::size_t kMaxMeshSize = 0x7fffffff;

    /// Appends a triangle mesh drawn with `texture` (null for white). `indices` name vertices of
    /// `vertices`, three per triangle; when empty, the vertices themselves are taken in threes.
    /// A mesh following one with the same texture, clip and transform joins it, so many small
    /// meshes cost one draw. Throws std::invalid_argument when a count is not a multiple of three
    /// or an index lies outside `vertices`, or when the mesh has more than kMaxMeshSize vertices
    /// or corners.
    void AddMesh(std::span<const DrawVertex> vertices, std::span<const int> indices = {},
                 std::shared_ptr<const Texture2D> texture = nullptr,
                 const std::optional<Rect>& clip = std::nullopt,
                 const std::optional<glm::mat4>& transform = std::nullopt);
    /// A rectangle of screen pixels as two triangles; `uv` is the part of the texture shown.
    void AddQuad(const Rect& rect, Rgba8 color, std::shared_ptr<const Texture2D> texture = nullptr,
                 const Rect& uv = Rect{0, 0, 1, 1}, const std::optional<Rect>& clip = std::nullopt);
    void AddText(DrawText text);

    /// The colour the frame starts from; opaque black until set.
    const Color& clearColor() const { return clearColor_; }
    void SetClearColor(const Color& color) { clearColor_ = color; }

    /// Removes every item and vertex and resets the clear colour; the storage is kept for reuse.
    void Clear();
    bool Empty() const { return items_.empty(); }

    const std::vector<DrawItem>& Items() const { return items_; }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<DrawText>& Texts() const { return texts_; }

    /// A transform from clip space (x and y in [-1, 1], y upward, as a camera's projection
    /// gives) to the pixels of a screen of the given size.
    static glm::mat4 ScreenFromClipSpace(int screenWidth, int screenHeight);
    /// A transform from pixels counted from the bottom-left corner, y upward, to screen pixels.
    static glm::mat4 ScreenFromBottomLeft(int screenHeight);

  private:
    bool JoinsLast(const std::shared_ptr<const Texture2D>& texture, const std::optional<Rect>& clip,
                   const std::optional<glm::mat4>& transform) const;

    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawText> texts_;
    Color clearColor_ = Color::Black();
};

}  // namespace zindle
