// The stage: its switchboard, its timers under the pause switch and the advert flag, the
// backdrop scroll and colours, and the scene-to-UI conversion.

#include "gameplay/MainControl.h"

#include <gtest/gtest.h>

#include "platform/graphics/Camera.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ColoredTape.h"
#include "services/RewardedVideoMgr.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::Color;
using zindle::SceneObject;
using zindle::ui::ColoredTape;

// The fixture connects the stage's two callbacks to Lua functions that log their calls, so the
// order of events and waves can be compared as text. Tests usually set a timer just short of its
// limit and step 0.02 s at a time over it. For the backdrop, MakeMaps adds three tiles and puts a
// fresh stage in place of the first.
class MainControlTest : public test::StageFixture {
  protected:
    MainControlTest() {
        // Arguments are turned into text and joined with spaces: a wave starting logs "fish true"
        // and event 6 logs "event 6".
        scripts.DoString(
            "Log = {} function OnLog(...) local t = {} for i, v in ipairs({...}) do "
            "t[i] = tostring(v) end Log[#Log + 1] = table.concat(t, ' ') end "
            "function OnFish(on) OnLog('fish', on) end function OnEvent(n) OnLog('event', n) end");
        stage->SetIntervalCallback(scripts.FindFunction("OnEvent"));
        stage->SetFishsCallback(scripts.FindFunction("OnFish"));
    }

    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (auto& value : scripts.GetGlobal("Log").AsTable().ToArray())
            lines.push_back(value.AsString());
        return lines;
    }

    /// Three 100-unit tiles stacked downward from y = 0 under a Maps node, and the stage
    /// restarted so that it finds them.
    void MakeMaps() {
        auto maps = SceneObject::Create("Maps", stageObject, true);
        for (int i = 0; i < 3; ++i) {
            auto tile = SceneObject::Create("Map" + std::to_string(i + 1), maps, true);
            // The cast holds because the third argument of Create gave the tile a RectTransform.
            auto& rect = static_cast<zindle::RectTransform&>(tile->GetTransform());
            rect.setSizeDelta({1080, 100});
            rect.SetLocalPosition({0, -100.0f * static_cast<float>(i), 0});
            tiles[i] = tile->AddComponent<ColoredTape>();
        }
        auto restarted = SceneObject::Create("Stage2")->AddComponent<MainControl>();
        // Has to be set before the frame below, in which the new stage starts and looks up its
        // tiles.
        restarted->Maps = zindle::Handle<zindle::Transform>::FromRaw(&maps->GetTransform());
        // A frame of zero length starts the component without moving any timer.
        engine().Frame(0.0);
        // From here on the tests' checks address the restarted stage.
        stage = restarted;
    }

    // The index follows the tile's name, Map1 to Map3, and not its current role, so it stays the
    // same tile after a scroll has swapped them.
    float TileY(int i) { return tiles[i]->GetTransform().GetLocalPosition().y; }

    std::array<zindle::Handle<ColoredTape>, 3> tiles;
};

TEST_F(MainControlTest, EventsReachTheLatestReceiverOnlyAndAMissingOneIsHarmless) {
    // A stage with neither an object nor callbacks: raising an event on it must simply do nothing.
    MainControl bare;
    EXPECT_NO_THROW(bare.ExcIntervalCallback(4));
    scripts.DoString("function G(n) OnLog('g', n) end");
    stage->ExcIntervalCallback(2);
    stage->SetIntervalCallback(scripts.FindFunction("G"));
    stage->ExcIntervalCallback(5);
    EXPECT_EQ(Log(), (std::vector<std::string>{"event 2", "g 5"}));
    EXPECT_TRUE(MainControl::Instance() == stage);
    // Destroying the stage also clears the global instance, so later lookups find none rather than
    // a dead object.
    scene().DestroyImmediate(*stageObject);
    EXPECT_FALSE(MainControl::Instance());
}

TEST_F(MainControlTest, TheStageTimersRaiseTheirEventsAndAWaveStopsThem) {
    // 59.99 + 0.02 passes 60 s. The timer then restarts from 0 and the surplus of 0.01 is dropped.
    stage->bigFishTimer = 59.99f;
    Steps(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"event 6"}));
    EXPECT_FLOAT_EQ(stage->bigFishTimer, 0.0f);

    // Event 1 and the start of a wave in one step: the event comes first, then every timer
    // outside the wave starts again.
    stage->specialFishTimer = 119.99f;
    stage->fishsTimer = 299.99f;
    Steps(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"event 6", "event 1", "fish true"}));
    EXPECT_TRUE(stage->IsPlayFishsing);
    EXPECT_FLOAT_EQ(stage->specialFishTimer, 0.0f);
    // It had counted 0.02 s since its own event and is set back by the start of the wave.
    EXPECT_FLOAT_EQ(stage->bigFishTimer, 0.0f);
    EXPECT_NEAR(stage->fishsContinueTimer, 0.02f, 1e-6) << "the first step counts";
    // The wave lasts 25 s counted from that step, and nothing else counts inside it.
    Steps(1248);
    EXPECT_TRUE(stage->IsPlayFishsing);
    Steps(1);
    // Including the step that started the wave, 1249 steps or 24.98 s had passed; this one
    // completes the 25 s.
    EXPECT_FALSE(stage->IsPlayFishsing);
    EXPECT_EQ(Log().back(), "fish false");
    EXPECT_EQ(Log().size(), 4u);
    EXPECT_FLOAT_EQ(stage->bigFishTimer, 0.0f);
}

TEST_F(MainControlTest, TheSceneDataShortensTheClockAndUnusablePeriodsKeepTheDefaults) {
    stage->fishsPeriod = 2.0f;
    stage->fishsDuration = 1.0f;
    // With steps of 0.02 s this fires on the 23rd step, at 0.46 s, and then every 23 steps: 23,
    // 46, 69 and 92. That accounts for the four events before the wave in step 101.
    stage->bigFishPeriod = 0.45f;
    stage->specialFishPeriod = -3.0f;  // none that can run: 120 s
    Steps(24);
    EXPECT_EQ(Log(), (std::vector<std::string>{"event 6"}));
    // Steps of 0.02 s in single precision reach 2 s one step late.
    Steps(77);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"event 6", "event 6", "event 6", "event 6", "fish true"}));
    Steps(51);
    EXPECT_EQ(Log().back(), "fish false");
    EXPECT_FALSE(stage->IsPlayFishsing);
    // A period of -3 taken literally would have logged event 1. The timer holds just the step or
    // two since the wave ended.
    EXPECT_LT(stage->specialFishTimer, 0.05f) << "reset by the wave, not fired";
}

TEST_F(MainControlTest, ThePauseSwitchAndTheAdvertFlagFreezeTheTimers) {
    auto videos = SceneObject::Create("RewardedVideoMgr")->AddComponent<RewardedVideoMgr>();
    // One second short of its 120 s, so either stretch of 100 steps, 2 s long, would fire it if
    // the timers kept running.
    stage->specialFishTimer = 119.0f;
    stage->IsSuspendGame = true;
    Steps(100);
    stage->IsSuspendGame = false;
    videos->isAdPlaying = true;
    Steps(100);
    EXPECT_FLOAT_EQ(stage->specialFishTimer, 119.0f);
    EXPECT_FLOAT_EQ(stage->fishsTimer, 0.0f);
    videos->isAdPlaying = false;
    // 1.2 s carry the timer from 119 past 120 and raise the event exactly once.
    Steps(60);
    EXPECT_EQ(Log(), (std::vector<std::string>{"event 1"}));
}

TEST_F(MainControlTest, TheBackdropScrollPutsTheThirdTileInTheFirstOnesPlace) {
    MakeMaps();
    // The first two colours go to Map1 and the last two to Map3.
    stage->SetMapColor("#ff0000", "#00ff00", "#0000ff", "white");
    EXPECT_EQ(tiles[0]->colors(), (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}}));
    EXPECT_EQ(tiles[2]->colors(), (std::vector<Color>{{0, 0, 1, 1}, {1, 1, 1, 1}}));

    stage->PlayUpdateMapAmi("#111", "#222", "#333", "#444");
    // The distance is two tile heights, which is how far Map3 has to rise from -200 to 0.
    EXPECT_FLOAT_EQ(stage->UpdateMapHeight, 200.0f);
    Steps(25);  // 25 × 8 = 200: one more step of 0 ends it
    EXPECT_TRUE(stage->PlayUpdateMap);
    EXPECT_FLOAT_EQ(TileY(0), 200.0f);
    Steps(1);
    EXPECT_FALSE(stage->PlayUpdateMap);
    EXPECT_FLOAT_EQ(TileY(2), 0.0f) << "Map3 is on screen";
    EXPECT_FLOAT_EQ(TileY(1), -100.0f);
    EXPECT_FLOAT_EQ(TileY(0), -200.0f) << "Map1 went to the end";
    // The roles change along with the places: the first entry is now Map3 and the last is Map1,
    // ready for another scroll.
    EXPECT_EQ(stage->transMaps[0].Get(), &tiles[2]->GetTransform());
    EXPECT_EQ(stage->transMaps[2].Get(), &tiles[0]->GetTransform());
    // A three-digit colour repeats each digit, so #333 means 0x33 in every channel.
    const float third = 0x33 / 255.0f;
    const float second = 0x22 / 255.0f;
    const float first = 0x11 / 255.0f;
    // Neighbouring tiles share the colour at their border: Map2 runs from the first to the second
    // and Map1, now below it, from the second to the third.
    EXPECT_EQ(tiles[1]->colors(),
              (std::vector<Color>{{first, first, first, 1}, {second, second, second, 1}}));
    EXPECT_EQ(tiles[0]->colors(),
              (std::vector<Color>{{second, second, second, 1}, {third, third, third, 1}}));

    // The names still address the tiles whatever their roles; bad texts give clear colours.
    stage->SetMapColor("nonsense", "#12345", "red", "#FFFFFF80");
    // Map1 holds the last role after the scroll, yet it still takes the first pair. Both texts of
    // that pair are unusable: an unknown word and a colour with five digits.
    EXPECT_EQ(tiles[0]->colors(), (std::vector<Color>{Color::Clear(), Color::Clear()}));
    EXPECT_EQ(tiles[2]->colors(), (std::vector<Color>{{1, 0, 0, 1}, {1, 1, 1, 128 / 255.0f}}));
}

TEST_F(MainControlTest, AScrollOfNoDistanceEndsInItsFirstStep) {
    MakeMaps();
    // Flattened before the call, since the scroll takes its distance from the tile heights when it
    // is requested.
    for (auto& tile : tiles) {
        static_cast<zindle::RectTransform&>(tile->GetTransform()).setSizeDelta({1080, 0});
    }
    stage->PlayUpdateMapAmi("#111", "#222", "#333", "#444");
    Steps(1);
    EXPECT_FALSE(stage->PlayUpdateMap);
    // Map3 has risen by 0 from -200, and Map1 was sent to the place where the third tile began, so
    // the two coincide.
    EXPECT_FLOAT_EQ(TileY(2), -200.0f) << "swapped roles, restored places";
    EXPECT_FLOAT_EQ(TileY(0), -200.0f);
}

TEST_F(MainControlTest, ScenePositionsMapOntoTheUiCameraView) {
    auto sceneCamera = SceneObject::Create("SceneCamera")->AddComponent<zindle::Camera>();
    sceneCamera->GetTransform().SetPosition({0, 0, -10});
    // The orthographic size is half the visible height, so the UI camera's 480 shows half the
    // extent of the scene camera's 960 and positions shrink by half.
    sceneCamera->setOrthographicSize(960);
    auto uiCamera = SceneObject::Create("UiCamera")->AddComponent<zindle::Camera>();
    uiCamera->GetTransform().SetPosition({1000, 0, -100});
    uiCamera->setOrthographicSize(480);
    auto parent = SceneObject::Create("UiParent");
    // The parent stands off the origin together with the UI camera, so local and world results
    // differ and mixing them up would show.
    parent->GetTransform().SetPosition({1000, 0, 0});
    auto target = SceneObject::Create("UiTarget", parent);
    struct Case {
        glm::vec3 scene;
        glm::vec3 local;
    };
    // The screen is 1080 × 1920: the scene camera shows ±540 × ±960, the UI camera ±270 × ±480.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}}, {{540, 960, 0}, {270, 480, 0}}, {{-270, 480, 0}, {-135, 240, 0}}};
    for (const auto& c : cases) {
        const glm::vec3 local = MainControl::ScenePositionToUIPosition(
            *sceneCamera, *uiCamera, c.scene, target->GetTransform());
        EXPECT_NEAR(local.x, c.local.x, 1e-2);
        EXPECT_NEAR(local.y, c.local.y, 1e-2);
        EXPECT_EQ(local.z, 0.0f);
        // The call also moves the target: local 270 under a parent at 1000 means world x = 1270.
        EXPECT_NEAR(target->GetTransform().GetPosition().x, 1000 + c.local.x, 1e-2);
    }
}

}  // namespace
}  // namespace tovrin
