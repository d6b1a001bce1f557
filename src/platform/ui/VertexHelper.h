#pragma once
// The buffer a graphic builds its mesh in: vertices and triangles, added one by one or by quads.

#include "platform/ui/UIMesh.h"
#include "platform/ui/UIVertex.h"

#include <array>
#include <vector>

namespace zindle::ui {

/// Graphics fill it in OnPopulateMesh; mesh modifiers then read and rewrite its vertices; the
/// result is copied into a UIMesh by FillMesh. Vertex indices are 0-based in adding order.
/// Functions taking an index throw std::out_of_range for one past the vertices.
class VertexHelper {
  public:
    VertexHelper() = default;
    /// Starts from a copy of `mesh`.
    explicit VertexHelper(const UIMesh& mesh);

    /// Removes every vertex and triangle.
    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    /// Three per triangle.
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const UIVertex& vertex);
    /// A vertex with the given position, colour and first texture coordinates; normal and
    /// tangent as in UIVertex::simpleVert().
    void AddVert(glm::vec3 position, Color32 color, glm::vec2 uv0);
    /// A triangle of three vertex indices; throws std::out_of_range for an unknown index.
    void AddTriangle(int index0, int index1, int index2);
    /// Adds the four vertices, then the triangles (0, 1, 2) and (2, 3, 0) of them.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    /// Appends a triangle list given as vertices, three per triangle; a trailing one or two
    /// vertices are ignored.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    /// Copies vertex `index` into `vertex`.
    void PopulateUIVertex(UIVertex& vertex, int index) const;
    /// Overwrites vertex `index`.
    void SetUIVertex(const UIVertex& vertex, int index);
    /// The triangles as a stream: one vertex per index, in index order (replaces `stream`).
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    /// Replaces `mesh` by this buffer's contents.
    void FillMesh(UIMesh& mesh) const;

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    std::size_t CheckedIndex(int index) const;

    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace zindle::ui
