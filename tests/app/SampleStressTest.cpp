// The packed sample game under its stress run, in process on the virtual clock: 300 blocks and
// 50 fish held on the stage for a minute while the cannons fire and a finger aims the player's
// one through the UI event system, then cleared. Afterwards the stage holds what it held
// before, piece for piece: no flash copy, coin, explosion, bullet or fish overlay left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "gameplay/AimControl.h"
#include "gameplay/Enemy.h"
#include "gameplay/Fish.h"
#include "gameplay/MainControl.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/lua/ScriptHost.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Input.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "script/LuaManager.h"
#include "support/PlayerPaths.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

/// Seconds of game time the stress holds the stage full: a minute, or 15 s (past a fish's
/// lifetime) in the sanitizer build, where every frame costs many times more;
/// TOVRIN_STRESS_SECONDS overrides both.
double StressSeconds() {
    const char* seconds = std::getenv("TOVRIN_STRESS_SECONDS");
    if (seconds && *seconds) return std::stod(seconds);
    return kSanitized ? 15.0 : 60.0;
}

class SampleStressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<app::GameHost>(app::HostFolders{kGame, data.Str()});
        // The same bursts and spreads every run.
        engine().SetRandom(std::make_unique<zindle::RandomGenerator>(11));
        zindle::ui::EventSystem::Install(engine());
        zindle::AudioSystem::Install(engine(), true);
        host->LoadStartScene();
        ASSERT_TRUE(engine().RunUntil([&] { return StageIsUp(); }, 600)) << Errors();
    }

    zindle::Engine& engine() { return host->Engine(); }

    zindle::lua::ScriptValue Lua(const std::string& code) {
        auto* scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua)->Host();
        auto results = scripts->DoString(code, "Test");
        return results.empty() ? zindle::lua::ScriptValue() : results[0];
    }

    bool StageIsUp() {
        auto manager = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        return manager && manager->Host() &&
               Lua("return Stress ~= nil and MainControl.Instance() ~= nil").AsBool();
    }

    /// What the script runtime holds after a full collection, in KB.
    double ScriptMemory() {
        return Lua("collectgarbage('collect') collectgarbage('collect') "
                   "return collectgarbage('count')")
            .AsNumber();
    }

    /// Every live object of the stage, counted by its parent's name and its own.
    std::map<std::string, int> Census() const {
        std::map<std::string, int> census;
        const zindle::Transform& stage = MainControl::Instance()->GetTransform();
        for (const auto& object : host->Engine().GetScene().Objects()) {
            if (!object || object->IsDestroyed() || !object->GetTransform().IsChildOf(stage))
                continue;
            const auto parent = object->GetTransform().GetParent();
            census[(parent ? parent->GetName() : std::string("-")) + "/" + object->GetName()]++;
        }
        return census;
    }

    /// Census minus `before`: what is there now and was not, and what is missing.
    static std::string Difference(const std::map<std::string, int>& before,
                                  const std::map<std::string, int>& after) {
        std::string text;
        std::map<std::string, int> all = before;
        for (const auto& [key, count] : after) all[key];
        for (const auto& [key, _] : all) {
            const int was = before.contains(key) ? before.at(key) : 0;
            const int is = after.contains(key) ? after.at(key) : 0;
            if (was != is)
                text += key + ": " + std::to_string(was) + " -> " + std::to_string(is) + "\n";
        }
        return text;
    }

    std::string Errors() const {
        std::string text;
        for (const auto& entry : log.Entries()) {
            if (entry.level >= zindle::LogLevel::Warning) text += entry.text + "\n";
        }
        return text;
    }

    zindle::LogCapture log;
    TempDir data;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(SampleStressTest, AFullStageForAMinuteLeavesNothingBehindOnceCleared) {
    auto& scene = engine().GetScene();
    // The side cannons have been firing since the stage opened: their shots come and go.
    auto census = [&] {
        auto all = Census();
        std::erase_if(all, [](const auto& entry) { return entry.first.starts_with("Bullets/"); });
        return all;
    };
    const auto before = census();
    auto& shots = scene.Find("Bullets")->GetTransform();
    auto& physics = zindle::PhysicsWorld2D::Of(engine());
    const std::size_t fixedBodies = physics.BodyCount() - shots.ChildCount();
    ASSERT_TRUE(scene.FindObjectsOfType<Enemy>(true).empty()) << "a block before the stress run";

    auto& input = zindle::Input::Current();

    Lua("Stress.Start(function() stressStarted = true end)");
    ASSERT_TRUE(
        engine().RunUntil([&] { return Lua("return stressStarted == true").AsBool(); }, 120));
    const double start = engine().GetTime().time();
    const int frames = static_cast<int>(StressSeconds() * 60);
    int sampled = 0;
    double scriptMemory = 0;  // KB after a full collection, a third into the run
    for (int frame = 1; frame <= frames; ++frame) {
        // "Play" closes the main panel over the stage; then a finger goes down on the stage
        // and aims the player's cannon across the field until just before the end.
        if (frame == 2) input.BeginTouch({540, 660});
        if (frame == 4) input.EndTouch();
        if (frame == 60) input.BeginTouch({540, 1500});
        if (frame == 61) {
            EXPECT_TRUE(AimControl::IsAiming);
        }
        if (frame > 60 && frame % 20 == 0) {
            input.MoveTouch({200.0f + static_cast<float>(frame * 7 % 700),
                             1400.0f + static_cast<float>(frame % 300)});
        }
        if (frame == frames - 60) input.EndTouch();
        engine().Step();
        if (frame == frames / 3) scriptMemory = ScriptMemory();
        // The refill runs every frame: between frames the stage is always full, all of it
        // on the 1080 x 1920 screen.
        if (frame % 30 == 0) {
            ++sampled;
            const auto blocks = scene.FindObjectsOfType<Enemy>();
            const auto fish = scene.FindObjectsOfType<Fish>();
            ASSERT_EQ(blocks.size(), 300u) << "frame " << frame;
            ASSERT_EQ(fish.size(), 50u) << "frame " << frame;
            auto onScreen = [](const zindle::Component& target) {
                const glm::vec3 at = target.GetTransform().GetLocalPosition();
                return std::abs(at.x) <= 540.0f && std::abs(at.y) <= 960.0f;
            };
            for (const auto& block : blocks) ASSERT_TRUE(onScreen(*block)) << "frame " << frame;
            for (const auto& one : fish) ASSERT_TRUE(onScreen(*one)) << "frame " << frame;
        }
    }
    EXPECT_FALSE(AimControl::IsAiming);
    EXPECT_NEAR(engine().GetTime().time() - start, StressSeconds(), 0.05);
    // The stage holds as much at the end as a third of the way in; so do the scripts.
    EXPECT_LT(ScriptMemory() - scriptMemory, 50.0) << "KB more in the scripts";
    EXPECT_EQ(sampled, frames / 30);

    // The cannons took blocks and fish out all along (some ten blocks a second), and fish
    // outlived their 12 s.
    auto counts = Lua("return Stress.Counts()").AsTable();
    EXPECT_GT(counts.Get("kills").AsInteger(), 2 * StressSeconds());
    EXPECT_GT(counts.Get("caught").AsInteger(), 0);
    EXPECT_GT(counts.Get("escaped").AsInteger(), 0);

    Lua("Stress.Stop()");
    // The effects of the last hits end (coins fly for up to 2.5 s) and the shots in flight
    // land, slowed ones taking their time (none flies over 30 s); with the stage paused
    // nothing new comes.
    engine().RunSeconds(3.0);
    EXPECT_TRUE(engine().RunUntil([&] { return shots.ChildCount() == 0; }, 35 * 60))
        << shots.ChildCount() << " shots left behind";
    EXPECT_EQ(Lua("local b, f = Stress.Held() return b + f").AsInteger(), 0);
    EXPECT_EQ(Difference(before, census()), "");
    // Nor is anything left in the engine's systems: no tween, no body of a gone object.
    std::string tweens;
    for (const auto& line : zindle::TweenSystem::Of(engine()).Describe()) tweens += line + "\n";
    EXPECT_EQ(zindle::TweenSystem::Of(engine()).ActiveCount(), 0u) << tweens;
    EXPECT_EQ(physics.BodyCount(), fixedBodies);
    EXPECT_EQ(Errors(), "");
}

TEST_F(SampleStressTest, SpinningCoinsTurnAllRunLongAndGoWhenItStops) {
    Lua("Stress.Blocks, Stress.Fish, Stress.SpinningCoins = 20, 5, 50 "
        "Stress.Start(function() stressStarted = true end)");
    ASSERT_TRUE(
        engine().RunUntil([&] { return Lua("return stressStarted == true").AsBool(); }, 120));
    auto spinning = [&] {
        std::vector<zindle::Handle<zindle::Animation>> coins;
        for (const auto& clip : engine().GetScene().FindObjectsOfType<zindle::Animation>()) {
            if (clip->GetName() == "SpinningCoin") coins.push_back(clip);
        }
        return coins;
    };
    const auto coins = spinning();
    ASSERT_EQ(coins.size(), 50u);
    // Over a turn every coin shows its face, its edge and its back, all of them on the screen;
    // past the turn they still spin.
    std::vector<float> narrowest(coins.size(), 1.0f), widest(coins.size(), -1.0f);
    for (int frame = 0; frame < 48; ++frame) {
        engine().Step();
        for (std::size_t i = 0; i < coins.size(); ++i) {
            const float width = coins[i]->GetTransform().GetLocalScale().x;
            narrowest[i] = std::min(narrowest[i], width);
            widest[i] = std::max(widest[i], width);
        }
    }
    int turned = 0, onScreen = 0;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        turned += narrowest[i] < -0.9f && widest[i] > 0.9f;
        const glm::vec3 at = coins[i]->GetTransform().GetLocalPosition();
        onScreen += std::abs(at.x) <= 540.0f && std::abs(at.y) <= 960.0f;
    }
    EXPECT_EQ(turned, 50);
    EXPECT_EQ(onScreen, 50);
    engine().RunSeconds(1.0);
    EXPECT_EQ(std::count_if(coins.begin(), coins.end(),
                            [](const auto& coin) { return coin->IsPlaying("coin_spin"); }),
              50);

    Lua("Stress.Stop()");
    engine().Step();
    EXPECT_TRUE(spinning().empty());
    EXPECT_EQ(Lua("local _, _, c = Stress.Held() return c").AsInteger(), 0);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace tovrin::test
