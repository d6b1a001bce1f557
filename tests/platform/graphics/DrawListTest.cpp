/*
 * Checks how a draw list collects quads, meshes and texts into items that point into shared
 * vertex, index and text arrays. Neighbouring meshes with equal state share one item; a change of
 * state or a text between them starts another, which keeps the drawing order. The remaining tests
 * cover refused meshes, the rounding of colours to bytes and the matrices that lead to screen
 * pixels, whose y grows downwards.
 */
#include "platform/graphics/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zindle {
namespace {

std::shared_ptr<const Texture2D> Picture(std::string name) {
    // Each call makes a new texture, so quads meant to join have to be given the same pointer.
    return std::make_shared<Texture2D>(std::move(name), 1, 1, std::vector<Rgba8>{{1, 2, 3, 4}});
}

TEST(DrawListTest, MeshesWithTheSameStateJoinAndShiftTheirIndices) {
    DrawList list;
    auto picture = Picture("dot");
    list.AddQuad(Rect{0, 0, 10, 10}, {255, 0, 0, 255}, picture);
    list.AddQuad(Rect{20, 0, 10, 10}, {0, 255, 0, 255}, picture);
    ASSERT_EQ(list.Items().size(), 1u);
    const DrawItem& joined = list.Items()[0];
    EXPECT_EQ(joined.vertexCount, 8u);
    EXPECT_EQ(joined.indexCount, 12u);
    // The first quad put in four vertices, so the second quad's index 0 is stored as 4.
    EXPECT_EQ(list.Indices()[6], 4) << "the second quad's indices count from its own vertices";
    EXPECT_EQ(list.Vertices()[5].position, glm::vec2(30, 0));
    EXPECT_EQ(list.Vertices()[6].uv, glm::vec2(1, 1));

    // Each change of state, and a text in between, starts a new item.
    list.AddQuad(Rect{0, 0, 1, 1}, {}, Picture("other"));
    list.AddQuad(Rect{0, 0, 1, 1}, {}, nullptr);
    list.AddQuad(Rect{0, 0, 1, 1}, {}, nullptr, Rect{0, 0, 1, 1}, Rect{0, 0, 5, 5});
    DrawText hi;
    hi.text = "hi";
    list.AddText(hi);
    // Same state as the quad before the text, yet it may not join that one, or it would be drawn
    // before the text.
    list.AddQuad(Rect{0, 0, 1, 1}, {}, nullptr, Rect{0, 0, 1, 1}, Rect{0, 0, 5, 5});
    const DrawVertex triangle[3] = {};
    list.AddMesh(triangle, {}, nullptr, Rect{0, 0, 5, 5}, DrawList::ScreenFromBottomLeft(100));
    ASSERT_EQ(list.Items().size(), 7u);
    EXPECT_EQ(list.Items()[4].kind, DrawItemKind::Text);
    EXPECT_EQ(list.Texts()[list.Items()[4].textIndex].text, "hi");
    // Six quads of six indices each come before the triangle. It shares picture and rectangle with
    // the last quad, and its matrix sets it apart.
    EXPECT_EQ(list.Items()[6].firstIndex, 36u);
    EXPECT_EQ(list.Indices().back(), 2) << "unindexed vertices are taken in threes";

    // Any colour but black, so that the return to black shows that Clear resets it.
    list.SetClearColor(Color(0, 0, 1));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Vertices().empty() && list.Indices().empty() && list.Texts().empty());
    EXPECT_EQ(list.clearColor(), Color::Black());
}

TEST(DrawListTest, MalformedMeshesAreRefused) {
    const DrawVertex four[4] = {};
    struct Case {
        const char* what;
        std::vector<int> indices;
        std::size_t vertexCount;
    };
    // Four vertices allow indices 0 to 3. With no indices the vertices themselves are taken in
    // threes, and four do not divide.
    const Case cases[] = {
        {"indices not in threes", {0, 1, 2, 3}, 4},
        {"index past the vertices", {0, 1, 4}, 4},
        {"negative index", {0, -1, 2}, 4},
        {"vertices not in threes", {}, 4},
    };
    for (const Case& c : cases) {
        DrawList list;
        EXPECT_THROW(list.AddMesh(std::span(four, c.vertexCount), c.indices), std::invalid_argument)
            << c.what;
        // A refused mesh must leave no trace in the list.
        EXPECT_TRUE(list.Empty()) << c.what;
    }
}

TEST(DrawListTest, ColoursClampToBytes) {
    // Values are rounded, not cut off: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75 gives
    // 64 below. NaN becomes 0.
    EXPECT_EQ(ToRgba8(Color(1, 0.5f, 0, 1)), (Rgba8{255, 128, 0, 255}));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ToRgba8(Color(1.3f, -0.2f, nan, 0.25f)), (Rgba8{255, 0, 0, 64}));
}

TEST(DrawListTest, TransformsReachScreenPixels) {
    auto apply = [](const glm::mat4& m, glm::vec2 p) {
        glm::vec4 q = m * glm::vec4(p, 0, 1);
        return glm::vec2(q.x, q.y);
    };
    // Clip space has y pointing up, so its (-1, 1) is pixel (0, 0). ScreenFromBottomLeft flips as
    // well: y becomes 100 - y.
    glm::mat4 fromClip = DrawList::ScreenFromClipSpace(200, 100);
    EXPECT_EQ(apply(fromClip, {-1, 1}), glm::vec2(0, 0)) << "top-left corner";
    EXPECT_EQ(apply(fromClip, {1, -1}), glm::vec2(200, 100)) << "bottom-right corner";
    EXPECT_EQ(apply(fromClip, {0, 0}), glm::vec2(100, 50));
    glm::mat4 fromBottom = DrawList::ScreenFromBottomLeft(100);
    EXPECT_EQ(apply(fromBottom, {30, 0}), glm::vec2(30, 100));
    EXPECT_EQ(apply(fromBottom, {30, 100}), glm::vec2(30, 0));
}

}  // namespace
}  // namespace zindle
