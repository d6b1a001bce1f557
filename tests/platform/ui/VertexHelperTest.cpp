/*
 * Checks the mesh builder that collects UI vertices and triangle indices. Quads, single vertices
 * and triangle streams go in; counts, a mesh or a flat vertex stream come out, and the tests
 * follow the indices between them. Access by index is bounds-checked, and the conversion of float
 * colours to eight bits is covered at the end.
 */
#include "platform/ui/VertexHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle::ui {
namespace {

using ::testing::ElementsAre;

// Sets the position alone; the other fields keep the defaults of UIVertex.
UIVertex At(float x, float y) {
    UIVertex vertex;
    vertex.position = {x, y, 0};
    return vertex;
}

TEST(VertexHelperTest, QuadsBecomeTwoTrianglesOverTheirFourVertices) {
    VertexHelper helper;
    helper.AddUIVertexQuad({At(0, 0), At(0, 1), At(1, 1), At(1, 0)});
    helper.AddUIVertexQuad({At(2, 0), At(2, 1), At(3, 1), At(3, 0)});
    EXPECT_EQ(helper.currentVertCount(), 8);
    EXPECT_EQ(helper.currentIndexCount(), 12);
    // Each quad is split along the diagonal from its first to its third corner. The second quad's
    // indices are shifted by the 4 vertices already present.
    EXPECT_THAT(helper.indices(), ElementsAre(0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4));

    UIMesh mesh;
    helper.FillMesh(mesh);
    EXPECT_EQ(mesh.triangleCount(), 4u);
    EXPECT_EQ(mesh.vertices[5].position, glm::vec3(2, 1, 0));

    std::vector<UIVertex> stream;
    helper.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 12u);
    // The stream writes out one vertex per index: entry 4 follows index 3, the first quad's last
    // corner.
    EXPECT_EQ(stream[4].position, glm::vec3(1, 0, 0)) << "the second triangle's second corner";

    helper.Clear();
    EXPECT_EQ(helper.currentVertCount(), 0);
    helper.AddUIVertexTriangleStream(stream);
    // A stream carries no sharing, so the 8 vertices come back as 12, one for each index.
    EXPECT_EQ(helper.currentVertCount(), 12);
    EXPECT_EQ(helper.currentIndexCount(), 12);
}

TEST(VertexHelperTest, VerticesAreReadAndRewrittenByIndex) {
    VertexHelper helper;
    helper.AddVert({1, 2, 3}, Color32{10, 20, 30, 40}, {0.5f, 0.25f});
    helper.AddVert(At(4, 4));
    UIVertex vertex;
    helper.PopulateUIVertex(vertex, 0);
    EXPECT_EQ(vertex.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(vertex.color, (Color32{10, 20, 30, 40}));
    EXPECT_EQ(vertex.uv0, glm::vec2(0.5f, 0.25f));
    // This overload takes no normal, so the vertex gets the one from simpleVert.
    EXPECT_EQ(vertex.normal, UIVertex::simpleVert().normal);

    vertex.color = {1, 2, 3, 4};
    // Vertex 0 was read into a separate object; writing it to slot 1 replaces that vertex
    // completely.
    helper.SetUIVertex(vertex, 1);
    helper.PopulateUIVertex(vertex, 1);
    EXPECT_EQ(vertex.color, (Color32{1, 2, 3, 4}));

    // With two vertices the valid indices are 0 and 1; the count itself and -1 are both refused.
    EXPECT_THROW(helper.PopulateUIVertex(vertex, 2), std::out_of_range);
    EXPECT_THROW(helper.SetUIVertex(vertex, -1), std::out_of_range);
    // Vertex 2 does not exist yet: vertices have to be added before a triangle may name them.
    EXPECT_THROW(helper.AddTriangle(0, 1, 2), std::out_of_range);
}

TEST(VertexHelperTest, ColoursConvertToEightBitChannelsClamped) {
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, while 0.2 gives 51.
    // Values outside 0 to 1 are clamped first.
    EXPECT_EQ(ToColor32({1, 0.5f, 0, 1}), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(ToColor32({2, -1, 0.2f, 0}), (Color32{255, 0, 51, 0}));
}

}  // namespace
}  // namespace zindle::ui
