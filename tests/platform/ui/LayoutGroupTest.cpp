/*
 * Checks where layout groups put their children and how large they make them. Each test sets up a
 * group on one 600 x 400 box, adds children and compares their rectangles in the group's space,
 * where x runs from -300 to 300 and y from -200 to 200. Reading a rectangle first brings the
 * layout up to date, so a test can change a property and check the result straight away without
 * stepping the engine.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zindle::ui {
namespace {

/// A 600 x 400 group box at the screen centre; children are read back as rectangles in the
/// group's local space (origin at its centre, y up).
class LayoutGroupTest : public tovrin::test::UiFixture {
  protected:
    void SetUp() override { group = Box("Group", {0, 0}, {600, 400}, nullptr, false); }

    Handle<SceneObject> Child(glm::vec2 size) {
        // The number in the name is the current length of the list, so the caller has to append
        // the child before making the next.
        return Box("Child" + std::to_string(children.size()), {0, 0}, size, group.Get(), false);
    }
    void AddChildren(std::vector<glm::vec2> sizes) {
        for (auto size : sizes) children.push_back(Child(size));
    }
    Rect Placed(std::size_t i) {
        // Applies pending layout first. Without it the values could still be those from before the
        // last change.
        Canvas::ForceUpdateCanvases(engine.GetScene());
        auto& rect = static_cast<RectTransform&>(children[i]->GetTransform());
        Rect local = rect.GetRect();
        glm::vec3 position = rect.GetLocalPosition();
        // The position is that of the pivot, and the local rectangle gives the corner relative to
        // it. For a 100 x 50 child with its pivot at (-240, 145), the lower left corner is (-290,
        // 120).
        return {position.x + local.x, position.y + local.y, local.width, local.height};
    }
    void ExpectPlaced(std::size_t i, Rect expected, const std::string& what = "") {
        Rect actual = Placed(i);
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << "child " << i << " " << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << "child " << i << " " << what;
        EXPECT_NEAR(actual.width, expected.width, 1e-3f) << "child " << i << " " << what;
        EXPECT_NEAR(actual.height, expected.height, 1e-3f) << "child " << i << " " << what;
    }

    Handle<SceneObject> group;
    std::vector<Handle<SceneObject>> children;
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenFromTheAlignedCorner) {
    auto layout = group->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom, which leaves a room of 600 - 30 = 570 by 400 - 70 =
    // 330.
    layout->setPadding({10, 20, 30, 40});
    layout->spacing = 5;
    AddChildren({{100, 50}, {200, 80}});
    // Upper left: x from -300 + 10, tops at 200 - 30.
    ExpectPlaced(0, {-290, 120, 100, 50});
    // The second child starts after the first and the gap, -290 + 100 + 5 = -185. Its top is at
    // 170 like the first one's, so its bottom is at 90.
    ExpectPlaced(1, {-185, 90, 200, 80});

    layout->setChildAlignment(TextAnchor::MiddleCenter);
    // 305 wide in a padded room of 570 x 330; centred in it, each child centred across.
    float left = -300 + 10 + (570 - 305) / 2.0f;
    float middleY = 200 - 30 - 330 / 2.0f;
    ExpectPlaced(0, {left, middleY - 25, 100, 50});
    ExpectPlaced(1, {left + 105, middleY - 40, 200, 80});

    // The gap goes with the child: the 200 wide one is centred as if it were alone.
    children[0]->SetActive(false);
    ExpectPlaced(1, {-300 + 10 + (570 - 200) / 2.0f, middleY - 40, 200, 80},
                 "an inactive child takes no room");
}

TEST_F(LayoutGroupTest, ControlAndExpandShareTheRoom) {
    auto layout = group->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = true;
    AddChildren({{50, 50}, {50, 50}, {50, 50}});
    // (400 - 2 * 10) / 3 tall each, full width.
    float h = 380 / 3.0f;
    ExpectPlaced(0, {-300, 200 - h, 600, h});
    ExpectPlaced(2, {-300, -200, 600, h});

    children[1]->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Two children and one gap remain, so each gets (400 - 10) / 2 = 195.
    ExpectPlaced(2, {-300, -200, 600, 195}, "an ignored child is left out");
}

TEST_F(LayoutGroupTest, ReverseArrangementAndPreferredSizes) {
    auto layout = group->AddComponent<HorizontalLayoutGroup>();
    layout->reverseArrangement = true;
    layout->childControlWidth = true;
    AddChildren({{100, 100}, {100, 100}});
    children[0]->AddComponent<LayoutElement>()->preferredWidth = 150;
    // Reversed, the last child comes first. It takes 100 from the left edge, so child 0 follows at
    // -200 with its preferred 150.
    ExpectPlaced(1, {-300, 100, 100, 100});
    ExpectPlaced(0, {-200, 100, 150, 100});
    EXPECT_EQ(layout->PreferredSize(), glm::vec2(250, 100));
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    auto grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    // The children's own sizes are tiny on purpose: the cell size must replace them.
    AddChildren({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    ExpectPlaced(0, {-300, 150, 100, 50});
    // Columns are 110 apart and rows 70, gaps included: -300 + 2 * 110 = -80, and the next row is
    // at 150 - 70 = 80.
    ExpectPlaced(2, {-80, 150, 100, 50});
    ExpectPlaced(3, {-300, 80, 100, 50}, "the fourth starts the second row");

    // The block is 3 * 100 + 2 * 10 = 320 wide and 120 high. Child 0 takes its lower right cell,
    // and child 3 begins the row above.
    grid->startCorner = GridLayoutGroup::Corner::LowerRight;
    // Two rows of three columns fill from the bottom right; the block keeps its upper-left place.
    ExpectPlaced(0, {-80, 80, 100, 50});
    ExpectPlaced(3, {-80, 150, 100, 50});

    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->constraint = GridLayoutGroup::Constraint::Flexible;  // 600 wide fits 5 columns
    // Five columns need 540 and six would need 650, so the fourth child now stays in the first
    // row.
    ExpectPlaced(3, {-300 + 3 * 110, 150, 100, 50});
    EXPECT_EQ(grid->PreferredSize(), glm::vec2(210, 120)) << "2 x 2 is the squarest";
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsTheContentToItsChildren) {
    auto& rect = static_cast<RectTransform&>(group->GetTransform());
    // Puts the pivot at the top left, so the left edge is x = 0 in the group's space however wide
    // it grows.
    rect.setPivot({0, 1});
    auto layout = group->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->setPadding({5, 5, 0, 0});
    auto fitter = group->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 8; ++i) children.push_back(Child({100, 100}));
    // Called for its layout pass. The returned rectangle isn't needed.
    Placed(0);
    // Eight children, seven gaps and 5 of padding on either side make 880.
    EXPECT_FLOAT_EQ(rect.GetRect().width, 8 * 100 + 7 * 10 + 10);
    EXPECT_FLOAT_EQ(rect.GetRect().height, 400) << "the vertical size is not fitted";
    EXPECT_FLOAT_EQ(Placed(7).x, 5 + 7 * 110) << "children are laid out in the grown room";
}

}  // namespace
}  // namespace zindle::ui
