/*
 * Checks how Input turns calls such as BeginTouch, MoveTouch and PressButton into a view that
 * holds still for a whole frame. The calls only collect what happened; Engine::Step makes it
 * visible, so button and touch states are read after a Step. A touch also drives mouse button 0,
 * and a cancel shows as an up that carries a canceled flag.
 */
#include "platform/system/Input.h"

#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

class InputTest : public ::testing::Test {
  protected:
    Engine engine;
    // Must stay declared below engine: members are built in this order, and Install needs a
    // constructed engine.
    Input& input = Input::Install(engine);
};

TEST_F(InputTest, PressesAndReleasesShowInTheFrameAfterThemOnly) {
    EXPECT_EQ(&Input::Install(engine), &input) << "installing twice must give the same input";
    EXPECT_EQ(&Input::Current(), &input);
    input.BeginTouch({100, 200});
    EXPECT_FALSE(input.GetMouseButton(0)) << "the frame view changes only at the next frame";
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // ASSERT ends the test here if the touch is missing, because GetTouch(0) would throw.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    input.MoveTouch({130, 160});
    engine.Step();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    Touch moved = input.GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    // Measured against the position of the previous frame: (130 - 100, 160 - 200).
    EXPECT_EQ(moved.deltaPosition, glm::vec2(30, -40));
    engine.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    input.EndTouch();
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    // An ended touch stays listed for this one frame so that its last phase can be read; the next
    // Step removes it.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ATapBetweenTwoFramesShowsBothEdges) {
    // With no Step in between, press and release share a frame: both edges show although the
    // button is no longer held.
    input.BeginTouch({5, 5});
    input.EndTouch();
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 1);
    engine.Step();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchScreenPointerExistsOnlyWhileTouching) {
    EXPECT_TRUE(input.pointerPresent()) << "a mouse is always there";
    input.SetTouchScreen(true);
    EXPECT_FALSE(input.pointerPresent());
    input.BeginTouch({1, 1});
    engine.Step();
    EXPECT_TRUE(input.pointerPresent());
    EXPECT_THROW(input.PressButton(3), std::out_of_range);
}

TEST_F(InputTest, ACancelReleasesEveryHeldButtonOnceAndPausingCancels) {
    input.BeginTouch({10, 10});
    input.PressButton(2);
    engine.Step();
    input.CancelAllPointers();
    input.CancelAllPointers();  // nothing left to cancel
    input.EndTouch();           // a late release of a canceled press is no second up
    engine.Step();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0) && input.GetMouseButtonCanceled(0));
    EXPECT_TRUE(input.GetMouseButtonUp(2) && input.GetMouseButtonCanceled(2));
    // Button 1 was not down, so the cancel must not invent an up for it.
    EXPECT_FALSE(input.GetMouseButtonUp(1) || input.GetMouseButtonCanceled(1));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    engine.Step();
    EXPECT_FALSE(input.GetMouseButtonUp(0) || input.GetMouseButtonCanceled(0));

    // A plain release is no cancel.
    input.BeginTouch({10, 10});
    engine.Step();
    input.EndTouch();
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButtonCanceled(0));

    // Pausing cancels; resuming does not press again.
    input.BeginTouch({10, 10});
    engine.Step();
    engine.SetPaused(true);
    // The cancel has to show in a Step taken while the engine is still paused.
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonCanceled(0));
    engine.SetPaused(false);
    engine.Step();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace zindle
