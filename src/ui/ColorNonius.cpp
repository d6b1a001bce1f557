/*
 * Builds the ring as a closed strip of quads, recomputing every vertex on each populate call.
 */
#include "ui/ColorNonius.h"

#include <cmath>

#include "ui/QuadMesh.h"

namespace tovrin {

void ColorNonius::OnPopulateMesh(zindle::ui::VertexHelper& vertexHelper) {
    vertexHelper.Clear();
    const float outer = m_radius + m_loopWidth;
    // The step is taken in single precision, as every angle after it.
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(m_smoothDegree);
    for (int k = 0; k < m_smoothDegree; ++k) {
        const float a0 = static_cast<float>(k) * step;
        // The step is 2π / 16, or 22.5 degrees. The last quad, k = 15, ends at 16 steps, a full
        // turn, closing the ring.
        const float a1 = static_cast<float>(k + 1) * step;
        const glm::vec2 d0{std::cos(a0), std::sin(a0)};
        const glm::vec2 d1{std::cos(a1), std::sin(a1)};
        AddBlackQuad(vertexHelper, {outer * d0, m_radius * d0, m_radius * d1, outer * d1});
    }
}

}  // namespace tovrin
