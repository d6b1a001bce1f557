#include "ui/SliderHandler.h"

#include "ui/QuadMesh.h"

namespace tovrin {

void SliderHandler::OnPopulateMesh(zindle::ui::VertexHelper& vertexHelper) {
    vertexHelper.Clear();
    const float d = distance;
    const float s = arrowSize;
    AddBlackQuad(vertexHelper, {glm::vec2{d, 0.0f}, glm::vec2{d + s, -s / 2.0f},
                                glm::vec2{d + s, 0.0f}, glm::vec2{d + s, s / 2.0f}});
    // Mirrored points listed so that both arrowheads wind the same way.
    AddBlackQuad(vertexHelper, {glm::vec2{-d, 0.0f}, glm::vec2{-(d + s), s / 2.0f},
                                glm::vec2{-(d + s), 0.0f}, glm::vec2{-(d + s), -s / 2.0f}});
}

}  // namespace tovrin
