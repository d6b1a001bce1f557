/*
 * Hand-filled window events go through FeedWindowInput into an Input, and what scripts would read
 * from that Input is checked frame by frame. Events only show after Input::BeginFrame latches
 * them, so the tests feed first and latch second. The pointer tests use Feed for this pair of
 * calls, while the key test makes them itself because its InputEvents object lives across two
 * frames. The last test goes one level up and installs the bridge on an engine, which requires a
 * render system first.
 */
#include "platform/ui/WindowInputBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/WindowKeys.h"
#include "platform/scene/Engine.h"
#include "platform/system/Input.h"
#include "platform/system/InputEvents.h"
#include "platform/ui/EventSystem.h"

namespace zindle::ui {
namespace {

constexpr float kScreenHeight = 1920.0f;

// The window's events of one frame fed into an Input that is then latched.
struct Frame {
    glm::vec2 position{0, 0};
    // With false here the bridge ignores the position and the button flags alike.
    bool known = true;
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool canceled = false;
};

// Builds fresh events on each call, so whatever carries over from frame to frame is held by the
// Input alone. Latching before feeding would show the events one frame late.
void Feed(Input& input, const Frame& frame) {
    InputEvents events;
    events.pointerPosition = frame.position;
    events.pointerKnown = frame.known;
    events.pointerHeld = frame.held;
    events.pointerPressed = frame.pressed;
    events.pointerReleased = frame.released;
    events.pointerCanceled = frame.canceled;
    FeedWindowInput(events, input, kScreenHeight);
    input.BeginFrame();
}

TEST(WindowInputBridgeTest, PointerGoesOverFlippedWithItsPressesAndReleases) {
    Input input;
    // Window y grows downwards and Input y upwards, so 1800 becomes 1920 - 1800 = 120.
    Feed(input, {{100, 1800}, true, true, true, false});
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 120));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));

    Feed(input, {{110, 1790}, true, true, false, false});
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // Window y fell from 1800 to 1790, which is a rise from 120 to 130 after the flip, hence +10
    // on both axes.
    EXPECT_EQ(input.pointerDelta(), glm::vec2(10, 10));

    Feed(input, {{110, 1790}, true, false, false, true});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));

    // A tap within one frame shows both; a second press in the same frame leaves it held.
    Feed(input, {{5, 5}, true, false, true, true});
    EXPECT_TRUE(input.GetMouseButtonDown(0) && input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    Feed(input, {{5, 5}, true, true, true, true});
    EXPECT_TRUE(input.GetMouseButton(0));

    // A pointer never seen over the window changes nothing.
    Input untouched;
    Feed(untouched, {{300, 300}, false, true, true, false});
    EXPECT_EQ(untouched.mousePosition(), glm::vec2(0, 0));
    EXPECT_FALSE(untouched.GetMouseButton(0));
}

TEST(WindowInputBridgeTest, LosingTheFocusCancelsThePressOnce) {
    Input input;
    Feed(input, {{100, 100}, true, true, true, false});
    // Neither held nor released is set, so the button-up seen here comes from the cancel alone.
    Feed(input, {{100, 100}, true, false, false, false, true});
    EXPECT_TRUE(input.GetMouseButtonUp(0) && input.GetMouseButtonCanceled(0));
    // The button comes up later, when the window has the focus again: no second up.
    Feed(input, {{100, 100}, true, false, false, true});
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(WindowInputBridgeTest, KeysOfTheWindowGoDownAndUpAndAreLetGoWithTheFocus) {
    // The window's key codes for Escape, a, 1 and F5, and one the engine does not name.
    EXPECT_EQ(KeyFromWindow(27), KeyCode::Escape);
    EXPECT_EQ(KeyFromWindow('a'), KeyCode::A);
    EXPECT_EQ(KeyFromWindow('1'), KeyCode::Alpha1);
    EXPECT_EQ(KeyFromWindow((1 << 30) | 62), KeyCode::F5);
    EXPECT_EQ(KeyFromWindow(0), std::nullopt);

    Input input;
    InputEvents events;
    // The A key goes down and up within one frame: both edges must show although the key is not
    // held at the end.
    events.keys = {{KeyCode::Escape, true}, {KeyCode::A, true}, {KeyCode::A, false}};
    FeedWindowInput(events, input, kScreenHeight);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape) && input.GetKey(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A) && input.GetKeyUp(KeyCode::A) &&
                !input.GetKey(KeyCode::A));
    events.BeginFrame();
    // Escape never gets an up event; losing the keys is what releases it.
    events.keysLost = true;
    FeedWindowInput(events, input, kScreenHeight);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape) && !input.anyKey());
}

TEST(WindowInputBridgeTest, InstallNeedsTheRenderSystemAndSetsUpTheEventSystem) {
    Engine engine;
    // The failed install must leave the engine usable, as the same engine is installed
    // successfully below.
    EXPECT_THROW(InstallWindowInput(engine), std::logic_error);
    RenderSystem::Install(engine, Renderer::CreateOffscreen(10, 10));
    InstallWindowInput(engine);
    EXPECT_TRUE(engine.HasService<Input>());
    EXPECT_TRUE(engine.HasService<EventSystem>());
    engine.RunFrames(2);
    EXPECT_FALSE(engine.Service<Input>().GetMouseButton(0));
}

}  // namespace
}  // namespace zindle::ui
