// The sample game played headless by the real player with a scripted finger: a run wins levels,
// loses, the result panel doubles the coins through a rewarded video, an upgrade is bought and
// the money is still there after a restart. In process, the money counter on the stage shows
// the stored coins as they land, a finger takes the idle stage's cannon from its demo, and the
// clips placed in the bundles play: the title's bounce and the cannon's recoil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "gameplay/AimControl.h"
#include "gameplay/MainControl.h"
#include "gameplay/TankController.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Input.h"
#include "platform/system/StoredSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "script/LuaManager.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

const std::string kStageRun = std::string(TOVRIN_SOURCE_DIR) + "/content/input/stage-run.txt";

/// The first capture of `pattern` in `text`, as a number; -1 when it does not match.
long long Capture(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return -1;
    return std::stoll(match[1]);
}

TEST(SampleGameTest, ARunWinsLevelsLosesDoublesItsCoinsAndTheMoneyOutlastsTheGame) {
    TempDir data;
    const std::string player = Quoted(kPlayer) + " --app-data " + Quoted(kGame) + " --data-dir " +
                               Quoted(data.Str()) + " --headless";
    // A seed under which a shot still in flight at the end once burst a block after the
    // doubled reward; the run's takings must end with the run.
    auto result = RunCommand(player + " --seed 16 --input " + Quoted(kStageRun));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Without a statistics server the score submission warns; nothing else goes wrong.
    EXPECT_EQ(result.err.find("rror"), std::string::npos) << result.err;
    const std::string& out = result.out;

    std::size_t at = 0;
    for (const char* line :
         {"Stage: run 1 started at level 1", "Stage: level 1 won (12 blocks",
          "Services: stage record sent (level 1,", "won)", "Services: stage record sent (level ",
          "lost)", "Services: best score ", "Stage: run 1 lost", "Result: level ",
          "Result: showing a rewarded video", "Result: reward: ",
          "Upgrades: bought the cannon for 100 coins", "Screens: back from ResultPanel",
          "Stage: back to the menu", "Screens: MainPanel open", "Game: headless run finished"}) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in:\n" << out;
        at = found;
    }
    EXPECT_NE(out.find("Stage: skill 1 for 5 s"), std::string::npos) << "the tap on the skill";
    // The reward is the run's coins once more, on top of what had landed.
    const long long earned =
        Capture(out, R"(Stage: run 1 lost at level \d+ \(score \d+, (\d+) coins)");
    const long long reward = Capture(out, R"(Result: reward: (\d+) more coins)");
    const long long total = Capture(out, R"(Result: reward: \d+ more coins \((\d+) in all\))");
    EXPECT_GT(earned, 0);
    EXPECT_EQ(reward, earned);
    EXPECT_GE(total, 2 * earned);
    const long long before = Capture(out, R"(Upgrades: open with (\d+) coins)");
    EXPECT_EQ(before, total) << "nothing is earned once the run is over";
    const long long left = Capture(out, R"(Upgrades: bought the cannon .*; (\d+) coins left\))");
    EXPECT_EQ(left, before - 100);
    const long long best = Capture(out, R"(Stage: run 1 lost .*best (\d+),)");
    EXPECT_GT(best, 0);

    // The next start finds the money, the best score and the bought cannon level.
    auto again = RunCommand(player + " --seconds 2");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("Stage: opened Stage; " + std::to_string(left) + " coins, "),
              std::string::npos)
        << again.out;
    EXPECT_NE(again.out.find("best score " + std::to_string(best)), std::string::npos);
    std::ifstream file(data.Path() / "settings.json");
    const std::string settings((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(settings.find("\"TankLevel\""), std::string::npos) << settings;
}

/// The packed sample game in process on the virtual clock, its stage up.
class SampleStageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine().SetRandom(std::make_unique<zindle::RandomGenerator>(11));
        zindle::ui::EventSystem::Install(engine());
        zindle::AudioSystem::Install(engine(), true);
        host.LoadStartScene();
        ASSERT_TRUE(engine().RunUntil([] { return MainControl::Instance() != nullptr; }, 600));
    }

    zindle::Engine& engine() { return host.Engine(); }

    zindle::lua::ScriptValue Lua(const std::string& code) {
        auto* scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua)->Host();
        auto results = scripts->DoString(code, "Test");
        return results.empty() ? zindle::lua::ScriptValue() : results[0];
    }

    /// The first capture of `pattern` in the newest log line that matches it; empty for none.
    std::string Newest(const std::regex& pattern) const {
        std::string found;
        std::smatch match;
        for (const auto& line : log.Texts()) {
            if (std::regex_search(line, match, pattern)) found = match[1];
        }
        return found;
    }
    std::size_t Lines(const std::string& text) const {
        std::size_t count = 0;
        for (const auto& line : log.Texts()) count += line.find(text) != std::string::npos;
        return count;
    }

    zindle::LogCapture log;
    TempDir data;
    app::GameHost host{{kGame, data.Str()}};
};

TEST_F(SampleStageTest, TheMoneyCounterCountsUpTheStoredCoinsAsTheyLand) {
    zindle::StoredSettings::Of(engine()).SetInt("Coins", 40);
    MainControl* idle = MainControl::Instance().Get();
    Lua("Quellan.LuaHelper.GetPanelManager():ClosePanel('Main') Stage.Start()");
    ASSERT_TRUE(Lua("return Stage.IsRunning()").AsBool());
    // The run's fresh stage takes over from the idle one at its start.
    ASSERT_TRUE(engine().RunUntil(
        [&] { return MainControl::Instance() && MainControl::Instance().Get() != idle; }, 60));
    auto label =
        MainControl::Instance()->TxtMoney->GetSceneObject().GetComponent<zindle::ui::Text>();
    ASSERT_TRUE(label);
    engine().Step();
    EXPECT_EQ(label->text(), "40") << "the stored coins";

    // The side cannons burst blocks; each coin that lands adds one, kept in the settings.
    auto coins = [&] { return zindle::StoredSettings::Of(engine()).GetInt("Coins", 0); };
    ASSERT_TRUE(engine().RunUntil([&] { return coins() > 40; }, 60 * 30));
    engine().Step();
    EXPECT_EQ(label->text(), std::to_string(coins()));
    const int first = coins();
    ASSERT_TRUE(engine().RunUntil([&] { return coins() > first + 5; }, 60 * 30));
    engine().Step();
    EXPECT_EQ(label->text(), std::to_string(coins()));
    EXPECT_EQ(Lua("return Money.Coins()").AsInteger(), coins());
}

TEST_F(SampleStageTest, APauseHoldsTheRunAndTheSkillsClock) {
    MainControl* idle = MainControl::Instance().Get();
    Lua("Quellan.LuaHelper.GetPanelManager():ClosePanel('Main') Stage.Start()");
    ASSERT_TRUE(engine().RunUntil(
        [&] { return MainControl::Instance() && MainControl::Instance().Get() != idle; }, 60));
    auto cannon = MainControl::Instance()->OperLaunch->GetComponent<TankController>();
    ASSERT_TRUE(cannon);
    Lua("MainControl.Instance().TopContainer:Find('Hud/BtnSkill')"
        ":GetComponent('ZindleEngine.UI.Button'):Press()");
    engine().Step();
    ASSERT_EQ(cannon->SkillId, 1);
    EXPECT_FALSE(cannon->isOper) << "the skill fires on its own";

    // Ten seconds of pause, twice the skill's length, take nothing off it.
    Lua("Stage.Pause(true)");
    engine().RunSeconds(10.0);
    EXPECT_TRUE(MainControl::Instance()->IsSuspendGame);
    EXPECT_EQ(cannon->SkillId, 1);
    Lua("Stage.Pause(false)");
    engine().RunSeconds(3.0);
    EXPECT_EQ(cannon->SkillId, 1);
    engine().RunSeconds(3.0);
    EXPECT_EQ(cannon->SkillId, 0);
    EXPECT_TRUE(cannon->isOper) << "back to the finger";
    EXPECT_TRUE(Lua("return Stage.IsRunning()").AsBool());
}

TEST_F(SampleStageTest, AFingerDownDuringADemoTouchKeepsThePlayersCannonAimingAndFiring) {
    auto& input = zindle::Input::Current();
    auto cannon = MainControl::Instance()->OperLaunch->GetComponent<TankController>();
    ASSERT_TRUE(cannon);
    // The idle stage's demo under the menu, the main panel taken away without starting a run.
    Lua("Quellan.LuaHelper.GetPanelManager():ClosePanel('Main')");
    engine().Step();

    // The stage's demo touches the cannon for 0.1 s; a finger comes down in the middle of it.
    const std::string demo = "Stage: touch at";
    const std::size_t before = Lines(demo);
    ASSERT_TRUE(engine().RunUntil([&] { return Lines(demo) > before; }, 60 * 5));
    input.BeginTouch({900, 1500});
    engine().Step();
    ASSERT_TRUE(AimControl::IsAiming);
    // Then it drags across to the other side.
    input.MoveTouch({300, 1450});
    engine().Step();
    input.MoveTouch({180, 1450});
    for (int frame = 0; frame < 60; ++frame) engine().Step();

    EXPECT_TRUE(cannon->isLaunch) << "the finger is still down";
    const glm::vec3 up = cannon->GetTransform().Up();
    const glm::vec3 to = AimControl::aimPos - cannon->GetTransform().GetPosition();
    EXPECT_NEAR(std::atan2(up.y, up.x), std::atan2(to.y, to.x), 1e-3)
        << "the barrel follows the finger";
    EXPECT_EQ(Lines(demo), before + 1) << "no demo touch while the finger is down";
    input.EndTouch();
    engine().Step();
    EXPECT_FALSE(cannon->isLaunch);
}

TEST_F(SampleStageTest, TheTitleBouncesInAndThePlayersCannonRecoilsEachTimeItFires) {
    auto& scene = engine().GetScene();
    // The title's clip, under way as the stage comes up, lands it where the panel places it.
    zindle::Handle<zindle::SceneObject> title;
    ASSERT_TRUE(engine().RunUntil([&] { return bool(title = scene.Find("Title")); }, 120));
    const std::string landed = "Motion: the title bounced in";
    ASSERT_TRUE(engine().RunUntil([&] { return Lines(landed) > 0; }, 120));
    const zindle::Transform& place = title->GetTransform();
    EXPECT_NEAR(place.GetLocalPosition().y, 600.0f, 1e-3f);
    // Played again, it starts faded out above the panel's top edge.
    auto text = title->GetComponent<zindle::ui::Text>();
    ASSERT_TRUE(title->GetComponent<zindle::Animation>()->Play("TitleBounce"));
    engine().Step();
    EXPECT_GT(place.GetLocalPosition().y, 960.0f);
    EXPECT_LT(text->color().a, 0.2f);
    ASSERT_TRUE(engine().RunUntil([&] { return Lines(landed) == 2; }, 120));
    EXPECT_NEAR(place.GetLocalPosition().y, 600.0f, 1e-3f);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);

    // Each shot of the player's cannon sets off the recoil, which squashes the barrel and
    // settles back; the demo touches fire one shot each, a finger one every 0.1 s.
    auto animator = MainControl::Instance()->OperLaunch->GetComponent<zindle::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->IsInState("Idle"));
    const auto& barrel = animator->GetTransform();
    const std::string recoiled = "Motion: the cannon recoiled";
    float shortest = 1.0f;
    ASSERT_TRUE(engine().RunUntil(
        [&] {
            if (animator->IsInState("Recoil"))
                shortest = std::min(shortest, barrel.GetLocalScale().y);
            return Lines(recoiled) > 0 && animator->IsInState("Idle") &&
                   !animator->IsInTransition();
        },
        60 * 5));
    EXPECT_LT(shortest, 0.8f);
    EXPECT_FLOAT_EQ(barrel.GetLocalScale().y, 1.0f);
    EXPECT_EQ(Lines(recoiled), 1u);
    EXPECT_EQ(Lines("Stage: touch at"), 1u) << "the demo's touch was the shot";

    auto& input = zindle::Input::Current();
    // The main panel taken off the idle stage without starting a run.
    Lua("Quellan.LuaHelper.GetPanelManager():ClosePanel('Main')");
    engine().Step();
    input.BeginTouch({700, 1500});
    for (int frame = 0; frame < 60; ++frame) engine().Step();
    input.EndTouch();
    EXPECT_GE(Lines(recoiled), 1u + 5u) << "most of the ten aimed shots of a second";
}

}  // namespace
}  // namespace tovrin::test
