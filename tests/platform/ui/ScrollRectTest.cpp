/*
 * Drives a scroll view with simulated pointer input and checks where its content ends up. The
 * fixture lays the content out so that its anchored x is 0 at the left end and -600 at the right
 * end, which lets the tests read scrolling straight from that one number. A drag takes a press, a
 * first move that starts it and further moves that shift the content. Elastic, clamped and
 * inertial movement, normalized positions and a button inside the content are then tried on the
 * same layout.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/Button.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zindle::ui {
namespace {

/// A 400 x 200 viewport at the screen centre with a 1000 x 200 content row whose left edge
/// starts at the viewport's left edge; horizontal scrolling only.
class ScrollRectTest : public tovrin::test::UiFixture {
  protected:
    void SetUp() override {
        view = Box("View", {0, 0}, {400, 200});
        scroll = view->AddComponent<ScrollRect>();
        contentObject = Box("Content", {0, 0}, {1000, 200}, view.Get(), false);
        auto& rect = static_cast<RectTransform&>(contentObject->GetTransform());
        // Anchors and pivot both sit on the left edge at half height, so an anchored x of 0 puts
        // the content's left edge on the viewport's.
        rect.setAnchorMin({0, 0.5f});
        rect.setAnchorMax({0, 0.5f});
        rect.setPivot({0, 0.5f});
        rect.setAnchoredPosition({0, 0});
        scroll->content = Handle<RectTransform>::FromRaw(&rect);
        scroll->vertical = false;
        // With inertia off, a released drag leaves the content where it was, so exact positions
        // can be expected; the inertia test turns it back on.
        scroll->inertia = false;
        engine.Step();
    }
    // Runs from 0 at the left end down to 400 - 1000 = -600 at the right end.
    float ContentX() const { return scroll->content->anchoredPosition().x; }

    Handle<SceneObject> view;
    Handle<ScrollRect> scroll;
    Handle<SceneObject> contentObject;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentByThePointersMovementAfterTheDragBegan) {
    std::vector<glm::vec2> changes;
    scroll->onValueChanged().AddListener([&](glm::vec2 position) { changes.push_back(position); });
    Press({0, 0});
    MoveTo({-20, 0});  // the drag begins here
    EXPECT_FLOAT_EQ(ContentX(), 0);
    // Movement counts from x = -20, where the drag began, and not from the press at 0: -120 -
    // (-20) = -100.
    MoveTo({-120, 30});
    EXPECT_FLOAT_EQ(ContentX(), -100);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 0) << "vertical is off";
    MoveTo({-320, 0});
    Release();
    EXPECT_FLOAT_EQ(ContentX(), -300);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f) << "300 of 600 hidden";
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().x, 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticContentResistsPastAnEndAndSpringsBack) {
    Press({0, 0});
    MoveTo({20, 0});
    // The drag began at 20, so the pointer asks for 200; the content has to follow by less than
    // that.
    MoveTo({220, 0});  // 200 past the left end
    float stretched = ContentX();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200) << "dragging past the end is resisted";
    EXPECT_LT(scroll->horizontalNormalizedPosition(), 0);
    Release();
    // The spring back works although the fixture switched inertia off.
    engine.RunSeconds(1.0);
    EXPECT_NEAR(ContentX(), 0, 0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEnd) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Press({0, 0});
    MoveTo({-20, 0});
    // Asks for -1020 + 20 = -1000, which is cut to the -600 of the right end.
    MoveTo({-1020, 0});
    EXPECT_FLOAT_EQ(ContentX(), -600);
}

TEST_F(ScrollRectTest, InertiaKeepsTheContentMovingAfterTheDragUntilItStops) {
    scroll->inertia = true;
    Press({0, 0});
    MoveTo({-20, 0});
    // Five further moves of 20 to the left give the content a leftward velocity to keep after the
    // release.
    for (int i = 1; i <= 5; ++i) MoveTo({-20.0f - 20.0f * i, 0});
    Release();
    float released = ContentX();
    EXPECT_LT(scroll->velocity().x, 0);
    engine.Step();
    EXPECT_LT(ContentX(), released) << "it glides on";
    engine.RunSeconds(5);
    // The velocity has to reach exactly zero, not merely become small, or the content would still
    // creep in the step that follows.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0)) << "and comes to rest";
    float rest = ContentX();
    engine.Step();
    EXPECT_EQ(ContentX(), rest);
    scroll->setVelocity({-500, 0});
    // Stopping right after a velocity was set must discard it before the next step can apply it.
    scroll->StopMovement();
    engine.Step();
    EXPECT_EQ(ContentX(), rest);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll->setHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(ContentX(), -600);
    // A quarter of the 600 hidden units: 0.25 * 600 = 150 to the left.
    scroll->setNormalizedPosition({0.25f, 0});
    EXPECT_FLOAT_EQ(ContentX(), -150);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.25f, 1e-5f);
}

TEST_F(ScrollRectTest, DraggingOverAButtonScrollsInsteadOfClicking) {
    // Centred in the content, 400 left of its middle: at x = -100 on the canvas.
    auto cell = Box("Cell", {-400, 0}, {100, 100}, contentObject.Get());
    int clicks = 0;
    cell->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    Press({-100, 0});
    MoveTo({-150, 0});
    // The drag began at -150, so this move scrolls by -100 and carries the cell from x = -100 to
    // -200.
    MoveTo({-250, 0});
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(ContentX(), -100);
    // The tap shows that the button still clicks at its new place, so the zero above came from the
    // drag.
    Tap({-200, 0});  // the cell moved to x = -200
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zindle::ui
