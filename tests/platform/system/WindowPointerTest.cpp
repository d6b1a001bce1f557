#include "platform/system/WindowPointer.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zindle {
namespace {

enum class Kind { Move, Press, Release, Lose };

struct Event {
    Kind kind;
    glm::vec2 at{0, 0};
};

// What the system reports after the frame's events.
constexpr SystemPointer kUpInside{true, false, false};
constexpr SystemPointer kDownInside{true, true, true};
constexpr SystemPointer kDownOutside{false, true, true};
constexpr SystemPointer kUpOutside{false, false, false};
// The window vanished under a held button: its record kept the button down.
constexpr SystemPointer kStaleUpInside{true, false, true};
constexpr SystemPointer kStaleDownInside{true, true, true};
constexpr SystemPointer kStaleDownOutside{false, true, true};

// One frame of the window's pump: last frame's events cleared, this frame's applied.
class WindowPointerTest : public ::testing::Test {
  protected:
    const InputEvents& Frame(std::initializer_list<Event> list, SystemPointer system) {
        events.BeginFrame();
        for (const Event& event : list) {
            switch (event.kind) {
                case Kind::Move:
                    pointer.Moved(events, event.at);
                    break;
                case Kind::Press:
                    pointer.Pressed(events, event.at);
                    break;
                case Kind::Release:
                    pointer.Released(events, event.at);
                    break;
                case Kind::Lose:
                    pointer.Lost(events);
                    break;
            }
        }
        pointer.EndOfEvents(events, system);
        return events;
    }
    // Counts the frame's ends of a press.
    void Count(const InputEvents& frame) {
        presses += frame.pointerPressed;
        ends += frame.pointerReleased + frame.pointerCanceled;
    }

    WindowPointer pointer;
    InputEvents events;
    int presses = 0;
    int ends = 0;
};

TEST_F(WindowPointerTest, PressDragAndReleaseInsideEndOnce) {
    Count(Frame({{Kind::Move, {10, 10}}}, kUpInside));
    EXPECT_TRUE(events.pointerKnown);
    const InputEvents& pressed = Frame({{Kind::Press, {100, 200}}}, kDownInside);
    EXPECT_TRUE(pressed.pointerPressed && pressed.pointerHeld);
    Count(pressed);
    Count(Frame({{Kind::Move, {120, 220}}}, kDownInside));
    EXPECT_EQ(events.pointerPosition, glm::vec2(120, 220));
    // Over the window its own release event ends the press, even when the system is ahead.
    Count(Frame({}, kUpInside));
    EXPECT_TRUE(events.pointerHeld);
    const InputEvents& released = Frame({{Kind::Release, {130, 230}}}, kUpInside);
    EXPECT_TRUE(released.pointerReleased && !released.pointerHeld);
    Count(released);
    Count(Frame({}, kUpInside));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(WindowPointerTest, ReleaseOutsideTheWindowEndsThePressOnce) {
    // Delivered while the window captures the mouse, at a point off the screen.
    Count(Frame({{Kind::Press, {100, 200}}}, kDownInside));
    Count(Frame({{Kind::Move, {1500, 200}}}, kDownOutside));
    EXPECT_TRUE(events.pointerHeld) << "dragging outside still holds the press";
    Count(Frame({{Kind::Release, {1500, 200}}}, kUpOutside));
    Count(Frame({}, kUpOutside));
    EXPECT_EQ(ends, 1);

    // Not delivered: the system's button tells.
    Count(Frame({{Kind::Press, {100, 200}}}, kDownInside));
    Count(Frame({{Kind::Move, {1500, 200}}}, kDownOutside));
    const InputEvents& lost = Frame({}, kUpOutside);
    EXPECT_TRUE(lost.pointerReleased && !lost.pointerHeld);
    Count(lost);
    Count(Frame({}, kUpOutside));
    Count(Frame({{Kind::Move, {100, 200}}}, kUpInside));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(ends, 2);
}

TEST_F(WindowPointerTest, LosingTheWindowCancelsThePressAndItsLateReleaseIsNoSecondEnd) {
    Count(Frame({{Kind::Press, {100, 200}}}, kDownInside));
    const InputEvents& canceled = Frame({{Kind::Lose}}, kDownInside);
    EXPECT_TRUE(canceled.pointerCanceled && !canceled.pointerHeld);
    EXPECT_FALSE(canceled.pointerReleased);
    Count(canceled);
    // The button is still down for a while, then comes up with the window back.
    Count(Frame({}, kDownInside));
    Count(Frame({{Kind::Lose}}, kDownInside));
    // The release may be on its way for one poll: still no click when it lands.
    Count(Frame({}, kStaleUpInside));
    const InputEvents& late = Frame({{Kind::Release, {100, 200}}}, kUpInside);
    EXPECT_FALSE(late.pointerReleased || late.pointerPressed || late.pointerCanceled);
    Count(late);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(WindowPointerTest, APressTheStaleRecordSwallowsStillShows) {
    // Hidden under a held button: the release never reached the window.
    Count(Frame({{Kind::Press, {100, 200}}}, kDownInside));
    Count(Frame({{Kind::Lose}}, kStaleDownOutside));
    Count(Frame({}, kStaleUpInside));
    Count(Frame({}, kStaleUpInside));
    EXPECT_EQ(ends, 1);
    // Pressed again over the window: no press event comes, only the release later.
    Count(Frame({{Kind::Move, {300, 400}}}, kStaleDownOutside));
    EXPECT_FALSE(events.pointerPressed) << "a press outside the window is not ours";
    const InputEvents& pressed = Frame({{Kind::Move, {310, 410}}}, kStaleDownInside);
    EXPECT_TRUE(pressed.pointerPressed && pressed.pointerHeld);
    EXPECT_EQ(pressed.pointerPosition, glm::vec2(310, 410));
    Count(pressed);
    Count(Frame({{Kind::Move, {320, 420}}}, kStaleDownInside));
    EXPECT_FALSE(events.pointerPressed);
    const InputEvents& released = Frame({{Kind::Release, {320, 420}}}, kUpInside);
    EXPECT_TRUE(released.pointerReleased && !released.pointerHeld);
    Count(released);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(ends, 2);

    // A quick click within one frame while the record is stale shows as a click.
    Count(Frame({{Kind::Press, {100, 200}}}, kDownInside));
    Count(Frame({{Kind::Lose}}, kStaleUpInside));
    Count(Frame({}, kStaleUpInside));
    const InputEvents& click = Frame({{Kind::Release, {50, 60}}}, kUpInside);
    EXPECT_TRUE(click.pointerPressed && click.pointerReleased && !click.pointerHeld);
    Count(click);
    Count(Frame({{Kind::Release, {50, 60}}}, kUpInside));
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(ends, 4);
}

}  // namespace
}  // namespace zindle
