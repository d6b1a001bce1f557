/*
 * Checks that a skewed image draws the same quad as a plain image until offsets are set, and that
 * each offset then moves its own corner.
 */
#include "ui/UISkewImage.h"

#include <gtest/gtest.h>

#include "support/UiFixture.h"

namespace tovrin {
namespace {

class UISkewImageTest : public test::UiFixture {
  protected:
    std::vector<glm::vec3> Positions(zindle::ui::Graphic& graphic) {
        std::vector<glm::vec3> positions;
        for (const auto& vertex : graphic.mesh().vertices) positions.push_back(vertex.position);
        return positions;
    }
};

TEST_F(UISkewImageTest, EachCornerMovesByItsOwnOffset) {
    auto box = Box("Skew", {0, 0}, {100, 50}, nullptr, false);
    auto skew = box->AddComponent<UISkewImage>();
    auto plain = Box("Plain", {0, 0}, {100, 50})->GetComponent<zindle::ui::Image>();
    EXPECT_EQ(Positions(*skew), Positions(*plain)) << "no offsets draw as a plain image";
    EXPECT_EQ(skew->mesh().indices, plain->mesh().indices);

    // The eight offsets all differ, so mixed-up corners would show. The bottom left corner goes
    // from (-50, -25) by (1, 2) to (-49, -23), the top right from (50, 25) by (5, -6) to (55, 19).
    skew->SetOffsetLeftButtom({1, 2, 0});
    skew->SetOffsetLeftTop({-3, 4, 0});
    skew->SetOffsetRightTop({5, -6, 0});
    skew->SetOffsetRightButtom({-7, 8, 0});
    EXPECT_EQ(Positions(*skew),
              (std::vector<glm::vec3>{{-49, -23, 0}, {-53, 29, 0}, {55, 19, 0}, {43, -17, 0}}));
}

}  // namespace
}  // namespace tovrin
