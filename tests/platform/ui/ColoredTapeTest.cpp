// The vertical gradient fill: bands from the top edge (first colour) to the bottom edge.

#include "platform/ui/ColoredTape.h"

#include <gtest/gtest.h>

#include "platform/ui/VertexHelper.h"
#include "support/UiFixture.h"

namespace zindle::ui {
namespace {

class ColoredTapeTest : public tovrin::test::UiFixture {
  protected:
    // The tape is 200 by 300 and centred, which is where x = ±100 and y = ±150 in the expected
    // vertices come from.
    Handle<ColoredTape> Tape() {
        auto box = Box("Tape", {0, 0}, {200, 300}, nullptr, false);
        return box->AddComponent<ColoredTape>();
    }
};

TEST_F(ColoredTapeTest, ColoursSpreadEvenlyFromTopToBottom) {
    auto tape = Tape();
    tape->setColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    const UIMesh& mesh = tape->mesh();
    // Three colours make three rows of two vertices, and the middle row is shared by both bands.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices.size(), 12u) << "two bands of two triangles";
    // Rows lie 300 / 2 = 150 apart, and within a row the left vertex comes first, hence the even
    // and odd test on x.
    const float ys[] = {150, 150, 0, 0, -150, -150};
    const Color32 colours[] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255},
                               {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(mesh.vertices[i].position.y, ys[i]) << i;
        EXPECT_FLOAT_EQ(mesh.vertices[i].position.x, i % 2 == 0 ? -100.0f : 100.0f) << i;
        EXPECT_EQ(mesh.vertices[i].color, colours[i]) << i;
    }
}

TEST_F(ColoredTapeTest, TheGraphicColourTintsAndShortListsDrawFlatOrNothing) {
    auto tape = Tape();
    tape->setColors({{1, 1, 1, 1}, {0, 0, 0, 1}});
    tape->setColor({0.5f, 1, 1, 0.5f});
    // 0.5 * 255 = 127.5 is rounded up to 128, for red and alpha alike.
    EXPECT_EQ(tape->mesh().vertices[0].color, (Color32{128, 255, 255, 128}));
    tape->setColors({{0, 1, 0, 1}});
    ASSERT_EQ(tape->mesh().vertices.size(), 4u);
    // One colour gives a single flat quad, and the tint set earlier still applies, so alpha stays
    // 128.
    EXPECT_EQ(tape->mesh().vertices[3].color, (Color32{0, 255, 0, 128}));
    tape->setColors({});
    EXPECT_TRUE(tape->mesh().vertices.empty());
}

}  // namespace
}  // namespace zindle::ui
