/*
 * Drives a loading screen made of plain child objects: its progress text and bar, a three-frame
 * animation on a timer, closing and showing, and a root that lacks its parts. The parts have fixed
 * names and exist before the component is added to the root. The animation is checked by running
 * the engine's clock and reading which frame objects are active.
 */
#include "ui/LoadingComponent.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

class LoadingComponentTest : public test::SystemFixture {
  protected:
    void SetUp() override {
        auto root = zindle::SceneObject::Create("LoadingRoot", nullptr, true);
        text = zindle::SceneObject::Create("TextProgress", root, true)
                   ->AddComponent<zindle::ui::Text>();
        bar = zindle::SceneObject::Create("ImgProgress", root, true)
                  ->AddComponent<zindle::ui::Image>();
        auto animation = zindle::SceneObject::Create("LoadAnimation", root, true);
        // Objects are named "1" to "3", so frames[i] is the object named i + 1. All start hidden,
        // and whatever shows later was turned on by the test or the component.
        for (int i = 1; i <= 3; ++i) {
            frames.push_back(zindle::SceneObject::Create(std::to_string(i), animation, true));
            frames.back()->SetActive(false);
        }
        loading = root->AddComponent<LoadingComponent>();
    }
    /// Which frames are visible, as "1.3" style text.
    std::string Visible() const {
        // Frames 1 and 3 active give "13", and no active frame gives an empty string.
        std::string shown;
        for (int i = 0; i < 3; ++i) {
            if (frames[i]->activeSelf()) shown += std::to_string(i + 1);
        }
        return shown;
    }
    void Run(double seconds) { engine().RunSeconds(seconds); }

    zindle::Handle<zindle::ui::Text> text;
    zindle::Handle<zindle::ui::Image> bar;
    std::vector<zindle::Handle<zindle::SceneObject>> frames;
    zindle::Handle<LoadingComponent> loading;
};

TEST_F(LoadingComponentTest, ProgressTextAndBar) {
    loading->SetProgress("Unpacking: 2/7");
    EXPECT_EQ(text->text(), "Unpacking: 2/7");
    loading->SetProgressImg(3, 10);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    // 12 of 10 would be 1.2, but the bar reads 1: a count above the total fills it and no more.
    loading->SetProgressImg(12, 10);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(LoadingComponentTest, FramesCycleTwoThreeOneEveryThreeTenths) {
    // Shown in advance to prove that starting the animation hides nothing. Both frames go at the
    // first change.
    frames[2]->SetActive(true);
    loading->PlayAnimation();
    EXPECT_EQ(Visible(), "13");  // frame 1 joins what was already shown
    Run(0.25);
    EXPECT_EQ(Visible(), "13");
    // 0.35 s in total, just past the change at 0.3. The next two reads fall at 0.65 and 0.95, well
    // inside their intervals, so small timing differences do not matter.
    Run(0.1);
    EXPECT_EQ(Visible(), "2");
    Run(0.3);
    EXPECT_EQ(Visible(), "3");
    Run(0.3);
    EXPECT_EQ(Visible(), "1");

    loading->StopAnimation();
    Run(1.0);
    EXPECT_EQ(Visible(), "1");
}

TEST_F(LoadingComponentTest, ClosingHidesAndStopsShowingDoesNotRestart) {
    loading->PlayAnimation();
    loading->CloseLoading();
    EXPECT_FALSE(loading->GetSceneObject().activeSelf());
    loading->ShowLoading();
    EXPECT_TRUE(loading->GetSceneObject().activeSelf());
    const std::string before = Visible();
    Run(1.0);
    EXPECT_EQ(Visible(), before);
}

TEST_F(LoadingComponentTest, MissingPartsAreReportedNotFatal) {
    // This root has no children at all, so each lookup of a part fails and is logged with the
    // part's path.
    auto bare =
        zindle::SceneObject::Create("Bare", nullptr, true)->AddComponent<LoadingComponent>();
    bare->SetProgress("x");
    bare->PlayAnimation();
    // 0.4 s goes past the first change at 0.3, the moment frame 2 is needed and reported as
    // lacking.
    Run(0.4);
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "has no part \"TextProgress\""));
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "has no part \"LoadAnimation/2\""));
}

}  // namespace
}  // namespace tovrin
