/*
 * Builds a mesh in two lists: vertices, and the indices that join them in threes. The quad and
 * stream calls go through AddVert and then AddTriangle, since a triangle can only name vertices
 * already in place. A modifier can take the triangles out with GetUIVertexStream, Clear the buffer
 * and feed the changed stream back, after which triangles no longer share vertices.
 */
#include "platform/ui/VertexHelper.h"

#include <stdexcept>
#include <string>

namespace zindle::ui {

VertexHelper::VertexHelper(const UIMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

std::size_t VertexHelper::CheckedIndex(int index) const {
    // Negative values are refused before the cast, which would turn -1 into a huge index. With 4
    // vertices, 0 to 3 pass and 4 throws.
    if (index < 0 || index >= currentVertCount())
        throw std::out_of_range("VertexHelper: no vertex " + std::to_string(index) + " of " +
                                std::to_string(currentVertCount()));
    return static_cast<std::size_t>(index);
}

void VertexHelper::AddVert(const UIVertex& vertex) {
    vertices_.push_back(vertex);
}

void VertexHelper::AddVert(glm::vec3 position, Color32 color, glm::vec2 uv0) {
    UIVertex vertex = UIVertex::simpleVert();
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    vertices_.push_back(vertex);
}

void VertexHelper::AddTriangle(int index0, int index1, int index2) {
    // All three are checked before the insert, so a bad index leaves the list in whole threes.
    auto a = static_cast<std::uint32_t>(CheckedIndex(index0));
    auto b = static_cast<std::uint32_t>(CheckedIndex(index1));
    auto c = static_cast<std::uint32_t>(CheckedIndex(index2));
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Taken before the four are added: with 8 vertices present the triangles are (8, 9, 10) and
    // (10, 11, 8).
    int start = currentVertCount();
    for (const auto& vertex : quad) AddVert(vertex);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // The sum avoids size() - 2, which would wrap round for an empty stream. Seven vertices give i
    // = 0 and 3.
    for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
        int start = currentVertCount();
        for (std::size_t k = 0; k < 3; ++k) AddVert(stream[i + k]);
        AddTriangle(start, start + 1, start + 2);
    }
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int index) const {
    vertex = vertices_[CheckedIndex(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
    vertices_[CheckedIndex(index)] = vertex;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // Shared vertices are repeated: a quad's 4 vertices and 6 indices come out as 6 vertices.
    for (auto index : indices_) stream.push_back(vertices_[index]);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
}

}  // namespace zindle::ui
