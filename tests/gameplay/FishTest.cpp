// Fish on the virtual clock under real Box2D: routes, drift, the lifetime across pauses, hits
// from real projectiles with the tail's flap, the three ends with their reports, and the coin
// burst reaching the counter.

#include "gameplay/Fish.h"

#include <gtest/gtest.h>

#include "gameplay/EnemyControl.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CurvedImage.h"
#include "services/RewardedVideoMgr.h"
#include "support/LandingRecorder.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

using test::LandingRecorder;

// The fixture builds a stage whose containers, coin and explosion templates and money counter are
// objects the tests can inspect. Lua receivers turn the fish's calls into strings, Shoot sends
// real projectiles at the origin, and a recorder on the coin notes where flights end. A test makes
// a fish, drives the clock with Steps at 0.02 s each, and then compares the reports, the child
// counts of the containers and the landings.
class FishTest : public test::StageFixture {
  protected:
    FishTest() {
        // Each report is the first argument, a space and the second one. A call with one argument
        // gives select(2, ...) no value, so the entry ends in a dash: (false) becomes "false -"
        // and (false, 77) becomes "false 77".
        scripts.DoString(R"(
            Reports = {}
            function OnKill(...) Reports[#Reports + 1] = table.concat({tostring(select(1, ...)),
                select(2, ...) or "-"}, " ") end
            function OnEscape(...) Reports[#Reports + 1] = table.concat({tostring(select(1, ...)),
                select(2, ...) or "-"}, " ") end
        )");
        effects = SceneObject::Create("Effects", stageObject);
        enemies = SceneObject::Create("Enemies", stageObject);
        enemyControl = enemies->AddComponent<EnemyControl>();
        // The explosion and coin templates stay outside the scene. The fixture owns them through
        // shared_ptr, while the stage and the enemy control get handles.
        boom = SceneObject::CreateDetached("Boom");
        enemyControl->BoomEffect = zindle::Handle<SceneObject>(boom);
        money = SceneObject::Create("Money", stageObject);
        // Well away from the origin where fish are shot, so a coin that reached the counter can't
        // be confused with one that stayed near the kill.
        money->GetTransform().SetPosition({300, 800, 0});
        coin = SceneObject::CreateDetached("Coin");
        coin->AddComponent<LandingRecorder>(&landings);
        stage->GoldCoinModle = zindle::Handle<SceneObject>(coin);
        stage->EffectContainer =
            zindle::Handle<zindle::Transform>::FromRaw(&effects->GetTransform());
        stage->EnemyContainer =
            zindle::Handle<zindle::Transform>::FromRaw(&enemies->GetTransform());
        stage->TxtMoney = zindle::Handle<zindle::Transform>::FromRaw(&money->GetTransform());
    }

    /// A fish with a 100 × 50 box, a curved image and an overlay, reporting to the scripts.
    zindle::Handle<Fish> MakeFish(glm::vec3 at = {0, 0, 0}) {
        auto object = SceneObject::Create("Fish", stageObject, true);
        object->SetTag("Enemy");  // projectiles remove themselves on it
        object->GetTransform().SetLocalPosition(at);
        object->AddComponent<zindle::BoxCollider2D>()->setSize({100, 50});
        object->AddComponent<zindle::ui::CurvedImage>();
        auto fish = object->AddComponent<Fish>();
        // The overlay starts hidden, so finding it active later proves that a swim frame switched
        // it on.
        fish->goShadow = SceneObject::Create("Shadow", object);
        fish->goShadow->SetActive(false);
        fish->SetBeAttackedLuaCall(scripts.FindFunction("OnKill"));
        fish->SetOverflowLuaCall(scripts.FindFunction("OnEscape"));
        return fish;
    }

    /// Fires one projectile of `attack` up into the fish at the origin and runs until it hits.
    void Shoot(std::int64_t attack) {
        // At 2000 units a second the projectile climbs 40 units a step. It starts 200 below the
        // origin and the fish's box reaches down to -25, so the 20 steps allowed below are ample.
        auto bullet = zindle::Clone(*bulletModel, bullets.Get());
        bullet->GetTransform().SetPosition({0, -200, 0});
        bullet->GetComponent<zindle::Rigidbody2D>()->setVelocity({0, 2000});
        bullet->GetComponent<Bullet>()->SetAttack(attack);
        // Stepping singly and stopping once the projectile's handle is empty lets the caller
        // inspect the fish right after the hit, before timers run on.
        for (int i = 0; i < 20 && bullet; ++i) Steps(1);
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // with its own checks.
        ASSERT_FALSE(bullet) << "the projectile reached the fish";
    }

    // Reads the Lua table back in call order, so one comparison covers the number of reports,
    // their order and their arguments.
    std::vector<std::string> Reports() {
        std::vector<std::string> reports;
        for (auto& value : scripts.GetGlobal("Reports").AsTable().ToArray())
            reports.push_back(value.AsString());
        return reports;
    }

    zindle::Handle<SceneObject> effects, enemies, money;
    zindle::Handle<EnemyControl> enemyControl;
    // These pointers keep the templates alive for the whole test.
    std::shared_ptr<SceneObject> boom, coin;
    // The coin's recorder holds a pointer to this vector, and the coins cloned from that template
    // add their end positions to it.
    std::vector<glm::vec3> landings;
};

TEST_F(FishTest, ItSwimsItsRouteFacingItAndStaysAtTheEnd) {
    auto fish = MakeFish();
    // The route also places the fish: it was made at the origin, yet one second at speed 100
    // brings it to x = 0, which is right only from a start at -100.
    fish->SetRoute({-100, 0, 0}, {100, 0, 0});  // to the right: mirrored
    EXPECT_TRUE(fish->Automatic);
    EXPECT_NEAR(fish->GetTransform().GetEulerAngles().y, 180.0f, 1e-3);
    EXPECT_NEAR(fish->GetTransform().Right().x, -1.0f, 1e-4);
    fish->SetSpeed(100.0f);
    Steps(50);  // one second
    EXPECT_NEAR(fish->GetTransform().GetPosition().x, 0.0f, 1e-2);
    // Three more seconds would cover 300 units with only 100 left. The exact comparison below
    // holds because the fish is set on the end point itself.
    Steps(150);
    EXPECT_EQ(fish->GetTransform().GetPosition(), glm::vec3(100, 0, 0)) << "no overshoot";

    auto left = MakeFish();
    left->SetRoute({100, 50, 0}, {0, 50, 0});  // to the left: the picture's own way
    EXPECT_NEAR(left->GetTransform().GetEulerZ(), 0.0f, 1e-3);
    left->IsFishs = true;  // drift: route and speed ignored
    Steps(50);
    // Drift takes 1 unit off x = 100 in 50 steps, and y stays at the route's 50.
    EXPECT_NEAR(left->GetTransform().GetPosition().x, 99.0f, 1e-3);
    EXPECT_NEAR(left->GetTransform().GetPosition().y, 50.0f, 1e-4);
}

// Two fish share the clock: one on a route, and a big one that stands still and carries a value.
// The pause switch and the advert flag are raised one after the other, so each has to freeze the
// fish alone.
TEST_F(FishTest, TheLifetimeStopsInPausesAndEndsInAnEscape) {
    auto videos = SceneObject::Create("Videos")->AddComponent<RewardedVideoMgr>();
    auto fish = MakeFish();
    auto big = MakeFish({0, 300, 0});
    big->IsBigFish = true;
    big->SetBlood(77);
    fish->SetRoute({0, 0, 0}, {1000, 0, 0});
    fish->SetSpeed(50.0f);
    // 300 steps of 0.02 s make 6 s, and at speed 50 that is 300 units.
    Steps(300);  // 6 s
    stage->IsSuspendGame = true;
    Steps(500);
    EXPECT_NEAR(fish->timer, 6.0f, 1e-3);
    EXPECT_NEAR(fish->GetTransform().GetPosition().x, 300.0f, 1e-2) << "frozen in the pause";
    stage->IsSuspendGame = false;
    videos->isAdPlaying = true;
    Steps(500);
    EXPECT_NEAR(fish->timer, 6.0f, 1e-3) << "an advert freezes it too";
    videos->isAdPlaying = false;
    // With the earlier 300 steps this makes 599, or 11.98 s, just short of the 12 s at which a
    // fish leaves. The 1000 steps spent frozen don't count.
    Steps(299);  // 11.98 s
    ASSERT_TRUE(fish);
    EXPECT_TRUE(Reports().empty());
    // Two steps rather than one take the timer to 12.02 s, clear of rounding in the summed steps.
    Steps(2);
    EXPECT_FALSE(fish);
    EXPECT_FALSE(big);
    // The big fish adds its remaining value to the report and the ordinary one sends the flag
    // alone. The order is that of their creation.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"false -", "false 77"}));
}

TEST_F(FishTest, SurvivingHitsFlapTheTailAndTheKillBurstsIntoCoinsAndAnExplosion) {
    auto fish = MakeFish();
    auto image = fish->GetComponent<zindle::ui::CurvedImage>();
    // The swim timer would need 1000 s to reach its next frame, so the frame index below is moved
    // by the hit and not by time.
    fish->amiTimer = -1000.0f;  // no timed frames: only the hits advance the swim
    fish->SetBlood(100);
    Shoot(99);
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->bloodVal, 1);
    EXPECT_EQ(fish->amiIdx, 3) << "the hit ran one swim frame at once";
    EXPECT_TRUE(fish->goShadow->activeSelf()) << "frame 2 of a hit shows the overlay";
    Steps(1);
    EXPECT_FLOAT_EQ(fish->AnimationInterval, 0.1f) << "flapping faster";
    // Called by hand because the timer is held back: this runs the frame after the hit's, which
    // hides the overlay again.
    fish->UpdateSwimmingState();
    EXPECT_FALSE(fish->goShadow->activeSelf());
    // The flare pushes both points 0.1 outside the 0 to 1 span of the picture, the lower one to
    // -0.1 and the upper one to 1.1.
    EXPECT_EQ(image->GetLowerPoint(3), glm::vec2(0.9f, -0.1f)) << "frame 3 flares the tail";
    EXPECT_EQ(image->GetUpperPoint(3), glm::vec2(0.9f, 1.1f));
    // With the step already taken this is 0.22 s after the hit, past the 0.2 s of fast flapping,
    // so the interval is back at its slower value.
    Steps(10);
    EXPECT_FLOAT_EQ(fish->AnimationInterval, 0.2f) << "the fast flap lasts 0.2 s";

    Shoot(1);  // exactly 0 left: killed
    EXPECT_FALSE(fish);
    // The report carries the starting 100, not the 0 that is left.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"true 100"}));
    // The fish itself hangs under the stage object, so it doesn't add to this count.
    EXPECT_EQ(enemies->GetTransform().ChildCount(), 1u) << "the explosion";
    // Taken now because coins leave the container as their flights end; the later checks need the
    // number that set out.
    const std::size_t coins = effects->GetTransform().ChildCount();
    EXPECT_TRUE(coins == 3 || coins == 4) << coins;
    for (std::size_t i = 0; i < coins; ++i)
        EXPECT_EQ(effects->GetTransform().GetChild(i).GetLocalScale(), glm::vec3(2.0f));
    engine().RunSeconds(1.1);
    EXPECT_TRUE(landings.empty()) << "the first flight takes 0.2 s + 1 s";
    // Now 1.25 s after the kill: the first coin is down at 1.2 s and the next, which started
    // later, is still flying. By 1.55 s the last one has landed too.
    engine().RunSeconds(0.15);
    EXPECT_EQ(landings.size(), 1u);
    engine().RunSeconds(0.3);
    EXPECT_EQ(effects->GetTransform().ChildCount(), 0u) << "each coin goes when its flight ends";
    ASSERT_EQ(landings.size(), coins);
    for (const glm::vec3& at : landings) EXPECT_LT(glm::length(at - glm::vec3(300, 800, 0)), 1e-3);
}

TEST_F(FishTest, WithoutAKillReceiverItOnlyReactsAndTheFirstHitSetsTheInitialValue) {
    auto fish = MakeFish();
    // An empty function removes the receiver. The value may then fall below zero without killing
    // the fish.
    fish->SetBeAttackedLuaCall({});
    Shoot(30);  // before any SetBlood: 0 − 30
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->bloodVal, -30);
    EXPECT_EQ(fish->initBlood, -30) << "recorded as on a surviving hit";
    EXPECT_GT(fish->beAttackTimer, 0.0f);

    auto other = MakeFish({0, 0, 0});
    // Both fish stand at the origin, so the first has to go at once or it would be in the way of
    // the next projectile.
    scene().DestroyImmediate(fish->GetSceneObject());
    // Written directly, without SetBlood, so no initial value is recorded yet. The hit then
    // records 50 - 20 = 30, and the later SetBlood(500) leaves that in place.
    other->bloodVal = 50;
    Shoot(20);
    EXPECT_EQ(other->initBlood, 30) << "the remainder after the first hit";
    other->SetBlood(500);
    EXPECT_EQ(other->initBlood, 30);
}

TEST_F(FishTest, AKillWithoutAMoneyCounterIsReportedAndItsCoinsStillGo) {
    stage->TxtMoney = {};  // scripts may clear it
    auto fish = MakeFish();
    fish->SetBlood(10);
    Shoot(10);
    EXPECT_FALSE(fish);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"true 10"}));
    const std::size_t coins = effects->GetTransform().ChildCount();
    EXPECT_TRUE(coins == 3 || coins == 4) << coins;
    // Longer than the 1.55 s within which a full burst ends in the test with a counter.
    engine().RunSeconds(1.6);
    EXPECT_EQ(effects->GetTransform().ChildCount(), 0u) << "gone when their flight would end";
    ASSERT_EQ(landings.size(), coins);
    // Without a target the flights still run to their end, but not at the place where the counter
    // stands.
    for (const glm::vec3& at : landings) EXPECT_GT(glm::length(at - glm::vec3(300, 800, 0)), 1.0f);
}

// In hit-count mode the damage is ignored: ten projectiles leave the value untouched and the
// eleventh kills. The second half checks the other quick end, a fish touched by an object tagged
// SeaWave.
TEST_F(FishTest, AHitCountFishDiesOnTheEleventhProjectileAndAWaveSweepsFishAway) {
    auto fish = MakeFish();
    fish->IsSpecialFish = true;
    fish->SetBlood(1'000'000);
    for (int i = 0; i < 10; ++i) Shoot(1);
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->bloodVal, 1'000'000) << "no damage in hit-count mode";
    Shoot(1);
    EXPECT_FALSE(fish);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"true 1000000"}));
    EXPECT_EQ(effects->GetTransform().ChildCount(), 0u) << "no coins";
    EXPECT_EQ(enemies->GetTransform().ChildCount(), 0u) << "no explosion";

    auto swept = MakeFish({0, 400, 0});
    // The wave's right edge is at x = -275 and the fish's left edge at -50. At 1000 units a
    // second, or 20 a step, the gap of 225 closes in about 12 steps, well within the 30 allowed.
    auto wave = test::MakeBox("Wave", {-300, 400}, {50, 500});
    wave->SetTag("SeaWave");
    // Without this the wave would also fall while it crosses.
    wave->GetComponent<zindle::Rigidbody2D>()->setGravityScale(0.0f);
    wave->GetComponent<zindle::Rigidbody2D>()->setVelocity({1000, 0});
    for (int i = 0; i < 30 && swept; ++i) Steps(1);
    EXPECT_FALSE(swept);
    // Only the last entry is compared, since the kill above is still in the list. A sweep reports
    // like an escape of an ordinary fish.
    EXPECT_EQ(Reports().back(), "false -");
}

}  // namespace
}  // namespace tovrin
