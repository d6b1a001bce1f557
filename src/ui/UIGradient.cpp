/*
 * Recolours a finished mesh in two passes: the first finds the smallest and largest coordinate on
 * the chosen axis, the second turns each vertex's coordinate into a gradient position. vertexList
 * is scratch space, refilled on each run.
 */
#include "ui/UIGradient.h"

#include "platform/ui/VertexHelper.h"

namespace tovrin {

void UIGradient::ModifyMesh(zindle::ui::VertexHelper& vertexHelper) {
    if (!IsActive() || vertexHelper.currentVertCount() == 0) return;
    vertexList.clear();
    vertexHelper.GetUIVertexStream(vertexList);
    if (vertexList.empty()) return;

    int axis = 0;
    if (GradientType == Type::Vertical) {
        axis = 1;
    } else if (GradientType != Type::Horizontal) {
        return;
    }
    float smallest = vertexList.front().position[axis];
    float largest = smallest;
    // Stops at 1 because vertex 0 already seeded both bounds.
    for (std::size_t i = vertexList.size() - 1; i >= 1; --i) {
        const float c = vertexList[i].position[axis];
        if (c > largest) {
            largest = c;
        } else if (c < smallest) {
            smallest = c;
        }
    }
    // From -50 to 50 with Offset 0.25, a vertex at 0 gets 50 / 100 - 0.25 = 0.25.
    const float extent = largest - smallest;
    zindle::ui::UIVertex vertex;
    for (int i = 0; i < vertexHelper.currentVertCount(); ++i) {
        vertexHelper.PopulateUIVertex(vertex, i);
        // Without extent every vertex would divide by zero; they all take the first colour.
        const float t = extent > 0.0f ? (vertex.position[axis] - smallest) / extent - Offset : 0.0f;
        vertex.color = zindle::ui::ToColor32(gradient.Evaluate(t));
        vertexHelper.SetUIVertex(vertex, i);
    }
}

}  // namespace tovrin
