// The sample stage's targets played headless by the real player with the scripted aim: "Play"
// closes the main panel, a finger aims the player's cannon across the blocks and lifts again.
// In process, the money counter on the stage shows the coins that reached it, and the clips
// placed in the bundles play: the title's bounce and the cannon's recoil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "app/GameHost.h"
#include "gameplay/AimControl.h"
#include "gameplay/MainControl.h"
#include "gameplay/TankController.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

const std::string kAim = std::string(TOVRIN_SOURCE_DIR) + "/content/input/aim.txt";

std::size_t Find(const std::string& text, const std::string& what, std::size_t from = 0) {
    return text.find(what, from);
}

TEST(SampleTargetsTest, TheAimedCannonDestroysBlocksWhileCoinsLandAndFishEscapeOrBurst) {
    TempDir data;
    auto result =
        RunCommand(Quoted(kPlayer) + " --app-data " + Quoted(kGame) + " --data-dir " +
                   Quoted(data.Str()) + " --headless --log-level debug --input " + Quoted(kAim));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_TRUE(result.err.empty()) << result.err;

    // The player's own shots take blocks out while the finger is down.
    const std::size_t down = Find(out, "Input: frame 180: down");
    const std::size_t up = Find(out, "Input: frame 680: up");
    ASSERT_NE(down, std::string::npos) << out;
    ASSERT_NE(up, std::string::npos) << out;
    const std::size_t kill = Find(out, "destroyed by the player's shot", down);
    EXPECT_LT(kill, up) << out;
    EXPECT_NE(Find(out, "Stage: interval event 2", down), std::string::npos) << "aiming";
    // Blocks need longer than the run to sink to the overflow line.
    EXPECT_EQ(Find(out, " overflowed"), std::string::npos) << out;
    for (const char* line : {"Targets: coins at the counter: ", " escaped", " caught (300 hit",
                             "Game: headless run finished"}) {
        EXPECT_NE(Find(out, line), std::string::npos) << line << " in:\n" << out;
    }

    // A block starts in a column only once the one before it there is gone or has sunk clear:
    // blocks start a second apart and need more than three seconds to sink clear.
    const std::regex start(R"(Targets: block (\d+) starts in column (\d+))");
    std::map<int, int> lastInColumn;
    int starts = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), start);
         it != std::sregex_iterator(); ++it, ++starts) {
        const int id = std::stoi((*it)[1]);
        const int column = std::stoi((*it)[2]);
        if (auto last = lastInColumn.find(column); last != lastInColumn.end()) {
            const std::string gone =
                "Targets: block " + std::to_string(last->second) + " destroyed";
            const std::size_t goneAt = Find(out, gone);
            const bool destroyedBefore =
                goneAt != std::string::npos && goneAt < static_cast<std::size_t>(it->position());
            EXPECT_TRUE(id - last->second >= 4 || destroyedBefore)
                << "block " << id << " starts on block " << last->second << " in column " << column;
        }
        lastInColumn[column] = id;
    }
    EXPECT_GE(starts, 15);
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

TEST_F(SampleStageTest, TheMoneyCounterShowsTheCoinsThatReachedIt) {
    auto label =
        MainControl::Instance()->TxtMoney->GetSceneObject().GetComponent<zindle::ui::Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "0");

    // The side cannons alone burst blocks; the scripts log the running count once a second.
    const std::regex counted(R"(Targets: coins at the counter: (\d+) )");
    // Checked at two counts, right in the frame each is logged: the label keeps up.
    std::string first;
    ASSERT_TRUE(engine().RunUntil([&] { return !(first = Newest(counted)).empty(); }, 60 * 30));
    EXPECT_EQ(label->text(), first);
    std::string second;
    ASSERT_TRUE(engine().RunUntil([&] { return (second = Newest(counted)) != first; }, 60 * 30));
    EXPECT_EQ(label->text(), second);
    EXPECT_GT(std::stoi(second), std::stoi(first));
}

TEST_F(SampleStageTest, AFingerDownDuringADemoTouchKeepsThePlayersCannonAimingAndFiring) {
    auto& input = zindle::Input::Current();
    auto cannon = MainControl::Instance()->OperLaunch->GetComponent<TankController>();
    ASSERT_TRUE(cannon);
    // "Play" closes the main panel over the stage.
    input.BeginTouch({540, 660});
    engine().Step();
    input.EndTouch();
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
    input.BeginTouch({540, 660});  // "Play" closes the main panel over the stage
    engine().Step();
    input.EndTouch();
    engine().Step();
    input.BeginTouch({700, 1500});
    for (int frame = 0; frame < 60; ++frame) engine().Step();
    input.EndTouch();
    EXPECT_GE(Lines(recoiled), 1u + 5u) << "most of the ten aimed shots of a second";
}

}  // namespace
}  // namespace tovrin::test
