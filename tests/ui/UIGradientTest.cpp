/*
 * Checks the vertex colours a gradient effect gives to an image's quad. SetUp puts a black to
 * white gradient on a green image; each test then changes the effect or the rect and compares the
 * four corner colours that Corners reads from a rebuilt mesh.
 */
#include "ui/UIGradient.h"

#include <gtest/gtest.h>

#include "support/UiFixture.h"

namespace tovrin {
namespace {

using zindle::Color;
using zindle::ui::Color32;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

class UIGradientTest : public test::UiFixture {
  protected:
    void SetUp() override {
        box = Box("Box", {0, 0}, {100, 50});
        image = box->GetComponent<zindle::ui::Image>();
        // Green occurs in none of the gradients used here, so a corner that keeps the image's
        // colour is easy to tell from one the effect has coloured.
        image->setColor({0, 1, 0, 1});
        gradient = box->AddComponent<UIGradient>();
        gradient->gradient = zindle::Gradient::Between(Color::Black(), Color::White());
    }
    /// The colours of the quad's corners: bottom left, top left, top right, bottom right.
    std::vector<Color32> Corners() {
        // The tests assign the effect's fields directly, so the image is marked dirty here to have
        // the mesh built from the current values.
        image->SetVerticesDirty();
        std::vector<Color32> colours;
        for (const auto& vertex : image->mesh().vertices) colours.push_back(vertex.color);
        return colours;
    }

    zindle::Handle<zindle::SceneObject> box;
    zindle::Handle<zindle::ui::Image> image;
    zindle::Handle<UIGradient> gradient;
};

TEST_F(UIGradientTest, ColoursRunBottomToTopOrLeftToRightAndReplaceTheGraphicsColour) {
    struct Case {
        UIGradient::Type type;
        float offset;
        std::vector<Color32> corners;
    };
    // Halfway from black to white is 127.5, rounded to 128. With offset 0.5 the top corners move
    // from 1 to 0.5 and turn grey, while the bottom ones move from 0 to -0.5 and stay black.
    const Color32 grey{128, 128, 128, 255};
    for (const Case& c : {
             Case{UIGradient::Type::Vertical, 0.0f, {kBlack, kWhite, kWhite, kBlack}},
             Case{UIGradient::Type::Horizontal, 0.0f, {kBlack, kBlack, kWhite, kWhite}},
             // The offset shifts positions back; below 0 the first colour holds.
             Case{UIGradient::Type::Vertical, 0.5f, {kBlack, grey, grey, kBlack}},
         }) {
        SCOPED_TRACE(static_cast<int>(c.type));
        gradient->GradientType = c.type;
        gradient->Offset = c.offset;
        EXPECT_EQ(Corners(), c.corners);
    }
}

TEST_F(UIGradientTest, AMeshWithoutExtentTakesTheFirstColour) {
    gradient->gradient = zindle::Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});
    // With height 0 the bottom and top corners coincide, so there is no range along which to place
    // a colour.
    static_cast<zindle::RectTransform&>(box->GetTransform()).setSizeDelta({100, 0});
    EXPECT_EQ(Corners(), std::vector<Color32>(4, Color32{255, 0, 0, 255}));
}

TEST_F(UIGradientTest, AnInactiveEffectOrAnUnknownTypeLeavesTheColour) {
    const std::vector<Color32> green(4, Color32{0, 255, 0, 255});
    gradient->SetEnabled(false);
    EXPECT_EQ(Corners(), green);
    // The effect is enabled again first, so that the unknown type alone can be the reason the
    // green stays.
    gradient->SetEnabled(true);
    gradient->GradientType = static_cast<UIGradient::Type>(2);
    EXPECT_EQ(Corners(), green);
}

}  // namespace
}  // namespace tovrin
