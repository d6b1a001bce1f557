/*
 * Drives a button's click event and checks which listeners run, in what order, and when a click is
 * withheld. A new 200 by 100 button centred on the canvas is built before each test. Listeners
 * append a word to one shared list, so its content shows both who ran and in which order. Clicks
 * come from simulated pointer input, except where one test calls the button's own press method.
 */
#include "platform/ui/Button.h"

#include "platform/base/Log.h"
#include "platform/scene/Clone.h"
#include "platform/ui/CanvasGroup.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zindle::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonTest : public tovrin::test::UiFixture {
  protected:
    void SetUp() override {
        object = Box("Button", {0, 0}, {200, 100});
        button = object->AddComponent<Button>();
    }
    Handle<SceneObject> object;
    Handle<Button> button;
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, ClickCallsEveryListenerInOrderUntilRemoved) {
    button->onClick().AddListener([&] { calls.push_back("a"); });
    auto b = button->onClick().AddListener([&] { calls.push_back("b"); });
    // x = 50 is off centre but inside the half width of 100, so the tap lands on the button.
    Tap({50, 0});
    EXPECT_THAT(calls, ElementsAre("a", "b"));

    EXPECT_TRUE(button->onClick().RemoveListener(b));
    // An id is good for one removal; using it again reports false and does not throw.
    EXPECT_FALSE(button->onClick().RemoveListener(b)) << "already gone";
    calls.clear();
    Tap({50, 0});
    EXPECT_THAT(calls, ElementsAre("a"));

    button->onClick().RemoveAllListeners();
    calls.clear();
    Tap({50, 0});
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THROW(button->onClick().AddListener(nullptr), std::invalid_argument);
}

TEST_F(ButtonTest, AListenerChangingTheListTakesEffectFromTheNextClick) {
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in before the first tap reads it.
    Button::ButtonClickedEvent::ListenerId second = 0;
    button->onClick().AddListener([&] {
        calls.push_back("first");
        button->onClick().RemoveListener(second);
        button->onClick().AddListener([&] { calls.push_back("added"); });
    });
    second = button->onClick().AddListener([&] { calls.push_back("second"); });
    Tap({0, 0});
    // A click runs the list as it stood when the click began: "second" still runs although just
    // removed, and "added" waits.
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    button->Press();
    // "added" appears once: the copy that this click adds would first run on a third one.
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST_F(ButtonTest, NoClickWhenNotInteractableOrGroupForbidsOrAfterADrag) {
    button->onClick().AddListener([&] { calls.push_back("click"); });
    button->setInteractable(false);
    Tap({0, 0});
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(events.currentSelectedGameObject()) << "a disabled button is not selected";

    button->setInteractable(true);
    auto group = canvasObject->AddComponent<CanvasGroup>();
    // The group sits on the canvas above the button, so the button's own flag stays true while the
    // combined answer is false.
    group->setInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap({0, 0});
    EXPECT_THAT(calls, IsEmpty());

    group->setInteractable(true);
    // The button takes no drags, so a small move still ends in a click.
    Press({0, 0});
    MoveTo({0, 5});
    Release();
    EXPECT_THAT(calls, ElementsAre("click")) << "within the drag threshold it still clicks";
}

TEST_F(ButtonTest, ListenerErrorsAreLoggedAndStopTheRemainingListeners) {
    LogCapture capture;
    button->onClick().AddListener([] { throw std::runtime_error("listener failed"); });
    button->onClick().AddListener([&] { calls.push_back("after"); });
    Tap({0, 0});
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "listener failed"));
    // The throwing listener was added first, so the round ends before "after" is reached.
    EXPECT_THAT(calls, IsEmpty());
    engine.Step();  // the event system carries on
}

TEST_F(ButtonTest, ACloneHasNoListenersOfTheOriginal) {
    button->onClick().AddListener([&] { calls.push_back("original"); });
    auto copy = Clone(*object, canvasObject.Get());
    auto copied = copy->GetComponent<Button>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->onClick().GetListenerCount(), 0u);
    // The original keeps its listener, so cloning neither shares nor moves the list.
    EXPECT_EQ(button->onClick().GetListenerCount(), 1u);
}

}  // namespace
}  // namespace zindle::ui
