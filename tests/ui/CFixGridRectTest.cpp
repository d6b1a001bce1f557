/*
 * Checks how a horizontally scrolled row comes to rest on a whole item, first as plain arithmetic
 * and then through simulated drags. The fixture builds the view, the scroll rect and the row, and
 * the tests press, move and release a pointer, run the engine and read the row's local x. The
 * release fixes the snap target, and the tween then needs engine time to reach it. Two cases cover
 * rows that do not snap: one pulled past its end and one whose item width is zero.
 */
#include "ui/CFixGridRect.h"

#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "platform/base/Log.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/tween/TweenSystem.h"
#include "support/UiFixture.h"

namespace tovrin {
namespace {

// With items of 100, -149 is 49 past item 1 and returns to -100. -150 is exactly half and also
// returns, while -151 goes on to -200.
TEST(CFixGridRectSnapTest, AnOffsetOfHalfAnItemOrLessSnapsBack) {
    struct Case {
        float x;
        float snapped;
    };
    for (const Case& c : {Case{0, 0}, Case{-49, 0}, Case{-51, -100}, Case{-149, -100},
                          Case{-150, -100}, Case{-151, -200}, Case{-420, -400}}) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(CFixGridRect::SnapTarget(c.x, 100), c.snapped);
    }
}

/// A 400 x 200 view (pivot at its left edge, so the row's local x is its scroll position)
/// scrolling a 1000 x 200 row horizontally from x = 0, with the snap component beside its
/// scroll view. The view spans canvas x 0 … 400.
class CFixGridRectTest : public test::UiFixture {
  protected:
    void SetUp() override {
        view = Box("View", {0, 0}, {400, 200});
        static_cast<zindle::RectTransform&>(view->GetTransform()).setPivot({0, 0.5f});
        scroll = view->AddComponent<zindle::ui::ScrollRect>();
        content = Box("Content", {0, 0}, {1000, 200}, view.Get(), false);
        auto& rect = static_cast<zindle::RectTransform&>(content->GetTransform());
        rect.setAnchorMin({0, 0.5f});
        rect.setAnchorMax({0, 0.5f});
        rect.setPivot({0, 0.5f});
        rect.setAnchoredPosition({0, 0});
        scroll->content = zindle::Handle<zindle::RectTransform>::FromRaw(&rect);
        scroll->vertical = false;
        grid = view->AddComponent<CFixGridRect>();
        grid->content = content;
        grid->scorllRect = scroll;
        grid->setItemWidth(100);
        // Gives the added components a first frame before any pointer event arrives.
        engine.Step();
    }
    float ContentX() const { return content->GetTransform().GetLocalPosition().x; }
    /// Drags the row left by `distance` after the drag threshold, then lets go.
    void DragLeft(float distance) {
        // The first 20 units only pass the drag threshold and do not move the row. For a distance
        // of 149 the pointer goes 300, 280, 131 and the row ends at -149, not -169.
        Press({300, 0});
        MoveTo({280, 0});
        MoveTo({280 - distance, 0});
        Release();
    }

    // The engine belongs to the base class, so it already exists when this initializer runs.
    zindle::TweenSystem& tweens = zindle::TweenSystem::Install(engine);
    zindle::Handle<zindle::SceneObject> view;
    zindle::Handle<zindle::ui::ScrollRect> scroll;
    zindle::Handle<zindle::SceneObject> content;
    zindle::Handle<CFixGridRect> grid;
};

TEST_F(CFixGridRectTest, TheEndOfADragSnapsTheRowToAWholeItem) {
    DragLeft(149);
    // Both values are read before the engine runs again, so they come from the drag's end and not
    // from the tween.
    EXPECT_FLOAT_EQ(grid->currentPosX, -149);
    EXPECT_FLOAT_EQ(grid->formalPosX, -100);
    engine.RunSeconds(0.25);
    EXPECT_FLOAT_EQ(ContentX(), -100) << "inertia stopped, the tween holds the target";
    engine.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(ContentX(), -100);

    DragLeft(51);  // from -100 to -151
    engine.RunSeconds(0.25);
    EXPECT_FLOAT_EQ(ContentX(), -200);
}

TEST_F(CFixGridRectTest, BeyondAnEndTheScrollViewsElasticityBringsItBack) {
    // Drags to the right: 20 units for the threshold, then 150 more, which pulls the row past its
    // left end to a positive x.
    Press({100, 0});
    MoveTo({120, 0});
    MoveTo({270, 0});
    Release();
    EXPECT_GT(grid->currentPosX, 0);
    EXPECT_FLOAT_EQ(grid->formalPosX, 0) << "no snap target was set";
    engine.RunSeconds(1.0);
    // The elastic return is checked with a tolerance of half a unit, not for an exact landing.
    EXPECT_NEAR(ContentX(), 0, 0.5f);
}

TEST_F(CFixGridRectTest, AZeroItemWidthIsRefusedByNameAndDoesNotSnap) {
    zindle::LogCapture log;
    app::RegisterComponentTypes();
    // The zero width comes in through scene data here. The error logged on loading names the
    // object, so the faulty entry can be found.
    const auto document = zindle::SceneFile::Parse(R"({"objects": [{"name": "Row",
        "components": [{"type": "CFixGridRect", "fields": {"itemWidth": 0}}]}]})",
                                                   "row.json");
    auto roots =
        zindle::SceneFile::LoadScene(document, "row.json", {}, zindle::SceneLoadMode::Additive);
    auto refused = roots.at(0)->GetComponent<CFixGridRect>();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "CFixGridRect \"Row\""));
    EXPECT_FLOAT_EQ(refused->itemWidth, 0);
    engine.Step();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "请设置Item的宽度"));

    // Assigns the field directly instead of calling setItemWidth, so the zero is in place when the
    // drag ends.
    grid->itemWidth = 0;
    DragLeft(149);
    engine.RunSeconds(0.25);
    // A snap would have brought -149 back to -100. The accepted range of -150 to -140 leaves room
    // only for the scroll view's own movement.
    EXPECT_GT(ContentX(), -149 - 1) << "no snap; only the scroll view's own stop";
    EXPECT_LT(ContentX(), -140);
}

}  // namespace
}  // namespace tovrin
