// The ring marker and the slider handle.

#include <gtest/gtest.h>

#include <cmath>

#include "support/UiFixture.h"
#include "ui/ColorNonius.h"
#include "ui/SliderHandler.h"

namespace tovrin {
namespace {

using zindle::ui::UIMesh;

// Meshes are compared here as ordered lists of triangles, read through the index buffer. Winding,
// the starting corner and the order of triangles therefore count, while it makes no difference
// whether triangles share vertices.
class ProceduralMeshTest : public test::UiFixture {
  protected:
    /// The mesh's triangles as point triples.
    static std::vector<std::array<glm::vec2, 3>> Triangles(const UIMesh& mesh) {
        std::vector<std::array<glm::vec2, 3>> triangles;
        // Adding 2 to i instead of subtracting from the size keeps the unsigned bound right for an
        // empty index list, and an incomplete last triple is left out.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::array<glm::vec2, 3> t;
            for (std::size_t k = 0; k < 3; ++k)
                t[k] = glm::vec2(mesh.vertices[mesh.indices[i + k]].position);
            triangles.push_back(t);
        }
        return triangles;
    }
    /// Quads (p0, p1, p2, p3) as the triangles (p0, p1, p2) and (p2, p3, p0).
    static std::vector<std::array<glm::vec2, 3>> QuadTriangles(
        const std::vector<std::array<glm::vec2, 4>>& quads) {
        std::vector<std::array<glm::vec2, 3>> triangles;
        for (const auto& q : quads) {
            triangles.push_back({q[0], q[1], q[2]});
            triangles.push_back({q[2], q[3], q[0]});
        }
        return triangles;
    }
    static void ExpectNear(const std::vector<std::array<glm::vec2, 3>>& actual,
                           const std::vector<std::array<glm::vec2, 3>>& expected) {
        // A size mismatch ends this helper before the loop could index past the shorter list; the
        // calling test still goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(actual[i][k].x, expected[i][k].x, 1e-5f) << i << "/" << k;
                EXPECT_NEAR(actual[i][k].y, expected[i][k].y, 1e-5f) << i << "/" << k;
            }
        }
    }
    // A mesh without vertices passes this loop, so each test also checks the triangles themselves.
    static void ExpectBlackPlainVertices(const UIMesh& mesh) {
        for (const auto& vertex : mesh.vertices) {
            EXPECT_EQ(vertex.color, (zindle::Rgba8{0, 0, 0, 255}));
            EXPECT_EQ(vertex.position.z, 0.0f);
            EXPECT_EQ(vertex.normal, glm::vec3(0.0f));
            EXPECT_EQ(vertex.tangent, glm::vec4(0.0f));
            EXPECT_EQ(vertex.uv0, glm::vec2(0.0f));
        }
    }
};

TEST_F(ProceduralMeshTest, TheRingIsSixteenQuadsBetweenRadiusThreeAndFourAndAHalf) {
    auto ring = Box("Ring", {0, 0}, {300, 300}, nullptr, false)->AddComponent<ColorNonius>();
    // Red is set so that the black vertices expected below prove that the component's colour does
    // not reach its mesh.
    ring->setColor({1, 0, 0, 1});
    std::vector<std::array<glm::vec2, 4>> quads;
    // The step is 2 pi / 16, or 22.5 degrees, so the last quad ends at 16 * step, back at the
    // first direction within the tolerance.
    const float step = 0.3926991f;
    for (int k = 0; k < 16; ++k) {
        const float a0 = static_cast<float>(k) * step;
        const float a1 = static_cast<float>(k + 1) * step;
        const glm::vec2 d0{std::cos(a0), std::sin(a0)};
        const glm::vec2 d1{std::cos(a1), std::sin(a1)};
        // The order is outer, inner at the first angle, then inner, outer at the second. For k = 0
        // that is (4.5, 0), (3, 0), about (2.77, 1.15) and about (4.16, 1.72).
        quads.push_back({4.5f * d0, 3.0f * d0, 3.0f * d1, 4.5f * d1});
    }
    ExpectNear(Triangles(ring->mesh()), QuadTriangles(quads));
    ExpectBlackPlainVertices(ring->mesh());
    // Sixteen quads with four vertices each make 64, so neighbouring quads do not share their
    // common corners.
    EXPECT_EQ(ring->mesh().vertices.size(), 64u);
}

TEST_F(ProceduralMeshTest, TheHandlesArrowheadsPointAtEachOtherWhateverTheRectAndColour) {
    struct Case {
        float distance;
        float arrowSize;
    };
    auto box = Box("Handle", {0, 0}, {40, 40}, nullptr, false);
    auto handle = box->AddComponent<SliderHandler>();
    // At distance 0 both tips meet in the origin. The last case gives distance and size different
    // values, so that swapping the two would show.
    for (const Case& c : {Case{5, 5}, Case{0, 5}, Case{12, 4}}) {
        SCOPED_TRACE(c.distance);
        handle->setDistance(c.distance);
        handle->setArrowSize(c.arrowSize);
        const float d = c.distance;
        const float s = c.arrowSize;
        // For distance 5 and size 5 the right tip is (5, 0) and its base runs from (10, -2.5) to
        // (10, 2.5). The third point is the middle of the base, and the left arrowhead is the
        // right one turned by 180 degrees.
        const auto expected = QuadTriangles({
            {glm::vec2{d, 0}, {d + s, -s / 2}, {d + s, 0}, {d + s, s / 2}},
            {glm::vec2{-d, 0}, {-(d + s), s / 2}, {-(d + s), 0}, {-(d + s), -s / 2}},
        });
        ExpectNear(Triangles(handle->mesh()), expected);
        handle->setColor({0, 0, 1, 1});
        // The new size and colour stay on the handle, so the later cases already start with them.
        static_cast<zindle::RectTransform&>(box->GetTransform()).setSizeDelta({500, 10});
        ExpectNear(Triangles(handle->mesh()), expected);
        ExpectBlackPlainVertices(handle->mesh());
    }
}

}  // namespace
}  // namespace tovrin
