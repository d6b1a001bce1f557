#pragma once
// The quads the procedural UI meshes are made of.

#include <array>

#include <glm/vec2.hpp>

#include "platform/ui/VertexHelper.h"

namespace tovrin {

/// Clears nothing: adds four opaque black vertices at (x, y, 0), every other attribute zero,
/// and the triangles (first, second, third) and (third, fourth, first).
inline void AddBlackQuad(zindle::ui::VertexHelper& vertexHelper,
                         const std::array<glm::vec2, 4>& points) {
    std::array<zindle::ui::UIVertex, 4> quad;
    for (std::size_t i = 0; i < points.size(); ++i) {
        zindle::ui::UIVertex vertex;
        vertex.position = {points[i], 0.0f};
        vertex.normal = glm::vec3(0.0f);
        vertex.tangent = glm::vec4(0.0f);
        vertex.color = {0, 0, 0, 255};
        quad[i] = vertex;
    }
    vertexHelper.AddUIVertexQuad(quad);
}

}  // namespace tovrin
