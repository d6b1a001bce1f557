// The race ship on the virtual clock: its speed rules, taps through the engine's input, its
// travel with the background, and fish collected under real Box2D.

#include "gameplay/RankShip.h"
#include "gameplay/SubMove.h"
#include "gameplay/Wait.h"

#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld2D.h"
#include "platform/scene/Clone.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/system/Input.h"
#include "support/PhysicsScene.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

// The fixture sets up a player's ship with its two hints and a background, in a world without
// gravity, so movement comes from the ship's own code. A test starts the race with SetStates,
// queues taps and runs frames of a chosen length; taps take effect in the frame that follows them.
// The last two tests use just the clock, for the submarine and the spinner.
class RankShipTest : public test::SystemFixture {
  protected:
    RankShipTest() {
        zindle::PhysicsWorld2D::Of(engine()).SetGravity({0.0f, 0.0f});
        auto object = SceneObject::Create("Ship");
        ship = object->AddComponent<RankShip>();
        ship->Tips = SceneObject::Create("Tips", object);
        ship->TapSkeleton = SceneObject::Create("TapSkeleton", object);
        auto background = SceneObject::Create("BG");
        ship->BG = zindle::Handle<zindle::Transform>::FromRaw(&background->GetTransform());
        // Called once the hints and the background are connected, then a frame of zero length
        // starts the components without moving the ship.
        ship->initdata();
        engine().Frame(0.0);
    }

    // Press and release both fall between two frames, and the next frame must still see them as
    // one tap.
    void Tap() {
        input.BeginTouch({10, 10});
        input.EndTouch();
    }
    /// One frame of `seconds`.
    void Frame(double seconds = 0.1) { engine().Frame(seconds); }
    float ShipY() const { return ship->GetTransform().GetPosition().y; }
    float BgY() const { return ship->BG->GetPosition().y; }

    // Initialised before the constructor body runs, so the input exists when the ship is created
    // and started.
    zindle::Input& input = zindle::Input::Install(engine());
    zindle::Handle<RankShip> ship;
};

TEST_F(RankShipTest, InitdataPreparesARaceAndTheFirstTapSwapsTheHint) {
    // The state is spoiled first, so the values below can't be mere leftovers of the fixture's own
    // initdata call.
    ship->Speed = 3.0f;
    ship->FishNum = 7;
    ship->SetStates(true);
    ship->initdata();
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.5f);
    EXPECT_EQ(ship->GetFishNum(), 0);
    EXPECT_FLOAT_EQ(ship->BGSpped, 0.5f);
    EXPECT_FALSE(ship->IsStart);
    EXPECT_TRUE(ship->Tips->activeSelf());
    EXPECT_FALSE(ship->TapSkeleton->activeSelf());

    Tap();
    Frame();
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.5f) << "no race yet: taps change nothing";
    EXPECT_TRUE(ship->Tips->activeSelf());

    ship->SetStates(true);
    Tap();
    Frame();
    // A tap adds 0.04 to the starting 0.5.
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.54f);
    EXPECT_FALSE(ship->Tips->activeSelf());
    EXPECT_TRUE(ship->TapSkeleton->activeSelf());
    // Hidden by hand to see whether the second tap would show it again.
    ship->TapSkeleton->SetActive(false);
    Tap();
    Frame();
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.58f) << "with the hint gone a tap only adds speed";
    EXPECT_FALSE(ship->TapSkeleton->activeSelf());
    // No tap is queued before this frame, so the speed must stay.
    Frame();
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.58f) << "a held or absent press is no tap";

    ship->IsNPC = true;
    Tap();
    Frame();
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.58f) << "an NPC ignores taps";
}

TEST_F(RankShipTest, ItSailsAlongItsOwnDownAxisAndThePlayersBackgroundScrollsUp) {
    ship->SetStates(true);
    ship->Speed = 10.0f;
    Tap();  // taps do not speed the background
    Frame(0.5);
    // The tap counts before the ship moves in the same frame: (10 + 0.04) × 0.5 s = 5.02. The
    // background keeps its own 0.5 and rises 0.25.
    EXPECT_NEAR(ShipY(), -5.02f, 1e-4);
    EXPECT_NEAR(BgY(), 0.25f, 1e-5);

    ship->GetTransform().SetEulerZ(90.0f);  // its down axis now points along +x
    // Turned upside down, the background's up axis points down the screen, so the next 0.25 takes
    // it back to 0.
    ship->BG->SetEulerZ(180.0f);
    Frame(0.5);
    EXPECT_NEAR(ship->GetTransform().GetPosition().x, 5.02f, 1e-3);
    EXPECT_NEAR(BgY(), 0.0f, 1e-5) << "the background moves along its own axes";

    ship->IsNPC = true;
    Frame(0.5);
    EXPECT_NEAR(BgY(), 0.0f, 1e-5) << "an NPC leaves the background alone";
}

TEST_F(RankShipTest, ASpeedOfZeroStopsShipAndBackgroundForGood) {
    ship->SetStates(true);
    ship->SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 2.0f);
    // Zero is final for SetSpeed: it ends the race and stops the background, and the later
    // SetSpeed(1) has no effect.
    ship->SetSpeed(0.0f);
    Tap();
    Frame();
    EXPECT_FALSE(ship->IsStart);
    EXPECT_FLOAT_EQ(ship->BGSpped, 0.0f);
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.0f) << "a tap does not revive it";
    EXPECT_FLOAT_EQ(ShipY(), 0.0f);
    EXPECT_FLOAT_EQ(BgY(), 0.0f);
    ship->SetSpeed(1.0f);
    EXPECT_FLOAT_EQ(ship->GetSpeed(), 0.0f);

    // The background's speed is a separate field that SetStates doesn't restore, so the ship sails
    // 1 unit while the background stays.
    ship->Speed = 1.0f;  // a direct write revives the ship, not its background
    ship->SetStates(true);
    Frame(1.0);
    EXPECT_NEAR(ShipY(), -1.0f, 1e-4);
    EXPECT_FLOAT_EQ(BgY(), 0.0f);
}

TEST_F(RankShipTest, FishTouchedAreCollectedAndOtherContactsIgnored) {
    ship->GetSceneObject().AddComponent<zindle::Rigidbody2D>()->setGravityScale(0.0f);
    ship->GetSceneObject().AddComponent<zindle::BoxCollider2D>()->setSize({40, 40});
    // As a trigger the ship reports contacts without being pushed by the fish or the rock.
    ship->GetSceneObject().GetComponent<zindle::BoxCollider2D>()->setIsTrigger(true);
    std::vector<zindle::Handle<SceneObject>> fish;
    for (float x : {-10.0f, 10.0f}) {
        fish.push_back(test::MakeBox("Fish", {x, -30}, {10, 10}, std::nullopt));
        fish.back()->SetTag("RankFish");
    }
    auto rock = test::MakeBox("Rock", {0, -30}, {10, 10}, std::nullopt);
    ship->SetStates(true);
    ship->Speed = 30.0f;
    // The move of 15 brings the ship's lower edge from -20 to -35, over the tops of the boxes at
    // -25. That is too late for this frame's physics step.
    Frame(0.5);  // physics runs before the ship moves: the contacts begin in the next frame
    EXPECT_EQ(ship->GetFishNum(), 0);
    Frame(0.5);
    EXPECT_EQ(ship->GetFishNum(), 2) << "both fish in one frame";
    EXPECT_FALSE(fish[0]);
    EXPECT_FALSE(fish[1]);
    // The rock lies between the two fish and was touched as well, but it lacks their tag.
    EXPECT_TRUE(rock);
}

TEST_F(RankShipTest, ASubmarineStartingHighTurnsDownAndSettlesIntoItsRange) {
    auto sub = SceneObject::Create("Sub")->AddComponent<SubMove>();
    sub->GetTransform().SetLocalPosition({7, 40, 0});
    // 40 is already above the upper limit, and 0.1 s moves the submarine 5 units, down to 35.
    Frame(0.1);  // past 15 going up: turns down at once
    EXPECT_FALSE(sub->moveToUP);
    EXPECT_NEAR(sub->GetTransform().GetLocalPosition().y, 35.0f, 1e-4);
    // Start values outside the expected range, so the first sample replaces both.
    float lowest = 100.0f, highest = -100.0f;
    for (int i = 0; i < 200; ++i) {
        Frame(0.1);
        // The way from 35 down to -15 takes about ten frames; the first twenty are skipped so that
        // the high start doesn't count as a peak.
        if (i < 20) continue;
        float y = sub->GetTransform().GetLocalPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_NEAR(lowest, -15.0f, 5.0f + 1e-3) << "within one frame's overshoot";
    EXPECT_NEAR(highest, 15.0f, 5.0f + 1e-3);
    // The limits are 30 apart and each may be overshot by up to one frame's 5 units, which gives
    // 40 at most.
    EXPECT_LT(highest - lowest, 40.0f + 1e-3);
    EXPECT_GT(highest - lowest, 29.0f);
    EXPECT_FLOAT_EQ(sub->GetTransform().GetLocalPosition().x, 7.0f);
}

TEST_F(RankShipTest, AWaitSpinnerFromASceneFileTurnsItsWorldAngleByFramesNotTime) {
    constexpr const char* kSpinner = R"({"objects": [{"name": "Busy", "children": [
      {"name": "Spinner", "components": [{"type": "Wait",
        "fields": {"UpdateAngle": 2.5, "NowAngle": 90}}]}]}]})";
    auto model = zindle::SceneFile::LoadTemplate(zindle::SceneFile::Parse(kSpinner, "Busy"),
                                                 "Busy.prefab.json");
    auto copy = zindle::Clone(*model);
    // The parent is turned so that world and local angles differ: a world angle of 10 under a
    // parent at 30 is -20 locally, read as 340.
    copy->GetTransform().SetEulerZ(30.0f);
    auto spinner = copy->GetTransform().Find("Spinner")->GetSceneObject().GetComponent<Wait>();
    ASSERT_TRUE(spinner);
    EXPECT_FLOAT_EQ(spinner->UpdateAngle, 2.5f);
    // Very uneven frame lengths: four frames of 2.5 give 10 whatever their duration, and the 90
    // from the file is discarded at the start.
    for (double seconds : {0.01, 0.5, 0.02, 1.0}) Frame(seconds);
    EXPECT_FLOAT_EQ(spinner->NowAngle, 10.0f) << "from 0 at start, 2.5 a frame";
    EXPECT_NEAR(spinner->GetTransform().GetEulerZ(), 10.0f, 1e-3) << "the world angle";
    EXPECT_NEAR(spinner->GetTransform().GetLocalEulerZ(), 340.0f, 1e-3);

    auto plain = SceneObject::Create("Plain")->AddComponent<Wait>();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FLOAT_EQ(plain->NowAngle, 3.0f) << "one degree a frame by default";
}

}  // namespace
}  // namespace tovrin
