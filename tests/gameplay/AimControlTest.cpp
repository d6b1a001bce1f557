// The aim control fed through the UI event system on the virtual clock: the marker formula on
// several screens, the cannon switched through the stage, the interval events at their times,
// a touch that a pause or a rewarded video cuts short, and a stage that is missing.

#include "gameplay/AimControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/FakeAdSdk.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "services/RewardedVideoMgr.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

class AimControlTest : public test::StageFixture {
  protected:
    AimControlTest() {
        zindle::ui::EventSystem::Install(engine());
        auto canvas = SceneObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<zindle::ui::Canvas>();
        auto surface = SceneObject::Create("AimSurface", canvas, true);
        auto& rect = static_cast<zindle::RectTransform&>(surface->GetTransform());
        rect.setSizeDelta({5000, 5000});
        rect.setAnchoredPosition({0, 100});
        surface->AddComponent<zindle::ui::Image>();
        aim = surface->AddComponent<AimControl>();
        auto marker = SceneObject::Create("Marker", surface, true);
        marker->SetActive(false);
        aim->transAim = zindle::Handle<zindle::Transform>::FromRaw(&marker->GetTransform());
        cannon = MakeCannon("Oper", {0, -800});
        cannon->isOper = true;
        stage->OperLaunch = cannon->GetSceneObjectHandle();
        ListenToIntervals();
    }

    /// The interval events of the aim (the cannon's shots raise 4).
    std::vector<std::int64_t> AimEvents() {
        std::vector<std::int64_t> events = Events();
        std::erase(events, 4);
        return events;
    }
    glm::vec3 Marker() const { return aim->transAim->GetLocalPosition(); }

    zindle::Input& input = zindle::Input::Install(engine());
    zindle::Handle<AimControl> aim;
    zindle::Handle<TankController> cannon;
};

TEST_F(AimControlTest, TheMarkerFollowsTheFingerScaledByTheWidths) {
    struct Case {
        int width, height;
        glm::vec2 touch;
        glm::vec2 marker;  // before subtracting the control's own y (100)
    };
    const Case cases[] = {
        {1080, 1920, {540, 960}, {0, 0}},
        {1080, 1920, {1000, 100}, {460, -860}},
        {720, 1280, {720, 1280}, {540, 960}},
        {1081, 1920, {0, 0}, {-540 * 1080.0f / 1081.0f, -960 * 1080.0f / 1081.0f}},
    };
    for (const Case& c : cases) {
        zindle::Application::Of(engine()).setScreenSize(c.width, c.height);
        input.BeginTouch(c.touch);
        Steps(1);
        EXPECT_TRUE(AimControl::IsAiming);
        EXPECT_TRUE(aim->transAim->GetSceneObject().activeSelf());
        EXPECT_NEAR(Marker().x, c.marker.x, 1e-3) << c.width;
        EXPECT_NEAR(Marker().y, c.marker.y - 100.0f, 1e-3) << c.width;
        EXPECT_EQ(Marker().z, 1.0f);
        EXPECT_EQ(AimControl::aimPos, aim->transAim->GetPosition());
        input.EndTouch();
        Steps(1);
        EXPECT_FALSE(AimControl::IsAiming);
        EXPECT_FALSE(aim->transAim->GetSceneObject().activeSelf());
    }
}

TEST_F(AimControlTest, TouchesSwitchTheCannonAndDragsMoveTheAim) {
    input.BeginTouch({540, 960});
    Steps(1);
    EXPECT_TRUE(cannon->isLaunch);
    input.MoveTouch({740, 1060});  // past the drag threshold
    Steps(1);
    input.MoveTouch({800, 1100});
    Steps(1);
    EXPECT_NEAR(Marker().x, 260.0f, 1e-3);
    EXPECT_NEAR(Marker().y, 40.0f, 1e-3);
    input.EndTouch();
    Steps(1);
    EXPECT_FALSE(cannon->isLaunch);
}

TEST_F(AimControlTest, TheBarrelTurnsOntoTheMarkerAndEveryShotLeavesAlongIt) {
    // Angles in the plane, in degrees, so that a miss reads plainly.
    auto degrees = [](glm::vec3 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; };
    auto toMarker = [&] {
        return degrees(AimControl::aimPos - cannon->GetTransform().GetPosition());
    };
    auto barrel = [&] { return degrees(cannon->GetTransform().Up()); };
    auto newestShot = [&] {
        const glm::vec2 v = Flying().back()->GetComponent<zindle::Rigidbody2D>()->velocity();
        return degrees({v.x, v.y, 0.0f});
    };
    input.BeginTouch({1000, 300});
    Steps(1);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_NEAR(barrel(), toMarker(), 0.1f) << "the touch's own shot";
    Steps(1);
    EXPECT_NEAR(newestShot(), barrel(), 0.1f);

    // Dragged across to the far side: the next cycle shot turns the barrel onto the marker.
    input.MoveTouch({300, 400});
    Steps(1);
    input.MoveTouch({40, 500});
    Steps(1);
    const float aimed = toMarker();
    EXPECT_GT(std::abs(aimed - barrel()), 30.0f) << "a turn worth the name";
    Steps(6);
    ASSERT_EQ(Flying().size(), 2u);
    EXPECT_NEAR(barrel(), aimed, 0.1f);
    Steps(1);
    EXPECT_NEAR(newestShot(), aimed, 0.1f);
    input.EndTouch();
    Steps(1);
}

TEST_F(AimControlTest, AimingRaisesEventTwoAndIdlingEventThree) {
    input.BeginTouch({540, 960});
    Steps(1);
    Steps(9);  // 0.18 s since the press
    EXPECT_TRUE(AimEvents().empty());
    Steps(3);
    EXPECT_EQ(AimEvents(), (std::vector<std::int64_t>{2}));
    input.MoveTouch({800, 960});  // a drag does not restart the timer
    Steps(10);
    EXPECT_EQ(AimEvents(), (std::vector<std::int64_t>{2, 2}));
    input.EndTouch();
    Steps(995);  // 19.9 s after the release
    EXPECT_EQ(AimEvents().size(), 2u);
    Steps(10);
    EXPECT_EQ(AimEvents(), (std::vector<std::int64_t>{2, 2, 3}));
    stage->IsSuspendGame = true;  // the timer does not pause
    Steps(1005);
    EXPECT_EQ(AimEvents(), (std::vector<std::int64_t>{2, 2, 3, 3}));
}

TEST_F(AimControlTest, AHeldTouchEndsWhenTheApplicationPauses) {
    input.BeginTouch({540, 960});
    Steps(1);
    ASSERT_TRUE(cannon->isLaunch);
    engine().SetPaused(true);
    Steps(1);
    EXPECT_FALSE(AimControl::IsAiming);
    EXPECT_FALSE(cannon->isLaunch) << "the cannon stops firing";
    engine().SetPaused(false);
    input.EndTouch();  // the finger lifts after the resume: no second up
    Steps(5);
    EXPECT_FALSE(cannon->isLaunch);
}

TEST_F(AimControlTest, AHeldTouchEndsWhenARewardedVideoStarts) {
    engine().SetService<zindle::sdk::AdSdk>(std::make_unique<zindle::sdk::FakeAdSdk>("unit"));
    auto manager = SceneObject::Create("RewardedVideoMgr")->AddComponent<RewardedVideoMgr>();
    manager->AdLoaded("unit");
    input.BeginTouch({540, 960});
    Steps(1);
    ASSERT_TRUE(cannon->isLaunch);
    manager->ShowRewardedVideo({});
    ASSERT_TRUE(manager->isAdPlaying);
    Steps(1);
    EXPECT_FALSE(AimControl::IsAiming);
    EXPECT_FALSE(cannon->isLaunch) << "the cannon stops firing under the video";
    input.EndTouch();  // lifted while the video plays: no second up
    Steps(5);
    EXPECT_FALSE(cannon->isLaunch);
}

TEST_F(AimControlTest, WithoutAStageTheEventsWarnOnceAndTouchNothing) {
    scene().DestroyImmediate(*stageObject);
    ASSERT_FALSE(MainControl::Instance());
    input.BeginTouch({540, 960});
    Steps(20);
    input.EndTouch();
    Steps(1);
    EXPECT_FALSE(AimControl::IsAiming);
    EXPECT_EQ(log.Count("AimControl: no live stage for the aim's events"), 1);
}

}  // namespace
}  // namespace tovrin
