// The cannon on the virtual clock with real Box2D: its firing period, its turn and spread, the
// choice of template, the player's cannon and the stage's pause switch.

#include "gameplay/TankController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gameplay/AimControl.h"
#include "platform/scene/Scene.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

// Fires cannons on the fixture's stage in physics steps of 0.02 s and judges them by two traces:
// the projectiles in flight and the interval events the stage raises, one event 4 per shot.
// MakeCannon gives a cannon that stays silent until isLaunch is set or a shot is asked for
// directly. The player's cannon also depends on the static aim state in AimControl and on the
// stage's OperLaunch, so that test sets both before firing.
class TankControllerTest : public test::StageFixture {
  protected:
    /// Steps one physics step at a time; returns the step numbers (from 1) at which interval
    /// events arrived.
    std::vector<int> ShotSteps(int steps) {
        std::vector<int> at;
        // Starts at the events already there, so earlier shots are not counted. A step that brings
        // two events is listed twice.
        std::size_t seen = Events().size();
        for (int i = 1; i <= steps; ++i) {
            Steps(1);
            const std::size_t now = Events().size();
            for (; seen < now; ++seen) at.push_back(i);
        }
        return at;
    }

    float NewestBulletAngle() {
        // Takes the last projectile as the newest. At least one must be in flight, since back() on
        // an empty vector is undefined.
        auto flying = Flying();
        return Angle(*flying.back());
    }
};

TEST_F(TankControllerTest, ShotsComeAtThePeriodAfterTheDelayAppliedOnce) {
    ListenToIntervals();
    auto cannon = MakeCannon("Cannon", {0, 0});
    cannon->SetShootRate(1.0f);
    cannon->SetDelayedLaunch(0.5f);
    // 2^40 does not fit in 32 bits, so the attack value must stay 64 bits wide from the cannon to
    // the projectile.
    cannon->SetAttack(std::int64_t{1} << 40);
    cannon->isLaunch = true;
    // Called after rate and delay are set, so that the first period is counted with both.
    cannon->ResetTime();
    auto steps = ShotSteps(180);
    // 1.5 s, then every 1 s: 75 steps, then 50 each (one step of slack for the float sums).
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 75, 1);
    EXPECT_NEAR(steps[1] - steps[0], 50, 1);
    EXPECT_NEAR(steps[2] - steps[1], 50, 1);
    EXPECT_EQ(Events(), (std::vector<std::int64_t>{4, 4, 4}));
    auto flying = Flying();
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_EQ(flying[0]->GetAttack(), std::int64_t{1} << 40);
    EXPECT_TRUE(flying[0]->GetSceneObject().activeSelf());
}

TEST_F(TankControllerTest, TheProjectileLeavesAlongTheBarrelAndKeepsItsNoseOnItsVelocity) {
    auto cannon = MakeCannon("Cannon", {0, 0});
    cannon->SetRotation(-30.0f);
    cannon->GenerateShootBullet();
    auto flying = Flying();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_NEAR(Angle(*flying[0]), -30.0f, 1e-3);
    // The launch force acts during a physics step, so the velocity is read after a few steps and
    // not right after the shot.
    Steps(3);
    auto body = flying[0]->GetComponent<zindle::Rigidbody2D>();
    const glm::vec2 v = body->velocity();
    // A force of 3 for one step on 0.0001 kg: 600 units/s.
    EXPECT_NEAR(glm::length(v), 600.0f, 1.0f);
    // atan2(-x, y) measures the angle from straight up, counterclockwise positive: (0.5, 0.87)
    // gives -30 degrees, the same scale as the cannon's rotation.
    EXPECT_NEAR(std::atan2(-v.x, v.y) * 180.0f / 3.14159265f, -30.0f, 1e-2);
    EXPECT_NEAR(Angle(*flying[0]), -30.0f, 1e-2);
}

TEST_F(TankControllerTest, ATurningCannonStepsFiveDegreesPerShot) {
    auto cannon = MakeCannon("Cannon", {0, 0});
    cannon->SetShootRate(0.1f);
    cannon->SetIsLaunchRotation(true);
    cannon->isLaunch = true;
    std::vector<float> angles;
    // Four shots at about 6 steps each need some 24 steps; the limit of 30 ends the loop if the
    // cannon stays silent.
    for (int i = 0; i < 30 && angles.size() < 4; ++i) {
        const std::size_t before = Flying().size();
        Steps(1);
        if (Flying().size() > before) angles.push_back(NewestBulletAngle());
    }
    ASSERT_EQ(angles.size(), 4u);
    for (std::size_t n = 0; n < angles.size(); ++n) {
        // The turn comes after the shot, so the first leaves at 0 degrees and the next ones at -5,
        // -10 and -15.
        EXPECT_NEAR(angles[n], -5.0f * static_cast<float>(n), 1e-3) << "shot " << n + 1;
    }
}

TEST_F(TankControllerTest, RandomSpreadStaysWithinNinetyDegreesOfTheSetDirection) {
    auto cannon = MakeCannon("Cannon", {0, 0});
    // The spread is taken around this angle: 30 - 90 = -60 and 30 + 90 = 120 are the bounds
    // checked below.
    cannon->SetRotation(30.0f, true);
    cannon->SetShootRate(0.1f);  // far enough apart that projectiles never touch
    cannon->isLaunch = true;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const std::size_t before = Flying().size();
        Steps(1);
        if (Flying().size() == before) continue;
        const float angle = NewestBulletAngle();
        EXPECT_GE(angle, -60.0f - 1e-3f);
        EXPECT_LE(angle, 120.0f + 1e-3f);
        seen.insert(static_cast<int>(std::lround(angle)));
    }
    // 200 steps give about 33 shots. Angles are rounded to whole degrees first, so tiny float
    // differences do not pass for a spread.
    EXPECT_GT(seen.size(), 5u) << "the spread is drawn anew for every shot";
}

TEST_F(TankControllerTest, TheTemplateFollowsModeAndSkill) {
    auto cannon = MakeCannon("Cannon", {0, 0});
    auto oper = MakeBulletTemplate("Oper");
    auto skill1 = MakeBulletTemplate("Skill1");
    auto skill2 = MakeBulletTemplate("Skill2");
    auto skill3 = MakeBulletTemplate("Skill3");
    struct Case {
        bool isOper;
        int skill;
        bool allSet;
        const char* expected;
    };
    // Skill ids of 0 and below use the plain template and those above 3 the third one. The
    // player's mode wins over the skill, and where the chosen template is missing the plain Ball
    // steps in.
    const Case cases[] = {
        {false, 0, true, "Ball"},   {false, -1, true, "Ball"},  {false, 1, true, "Skill1"},
        {false, 2, true, "Skill2"}, {false, 3, true, "Skill3"}, {false, 7, true, "Skill3"},
        {true, 2, true, "Oper"},    {true, 0, false, "Ball"},   {false, 2, false, "Ball"},
    };
    for (const auto& c : cases) {
        cannon->isOper = c.isOper;
        cannon->SkillId = c.skill;
        // With allSet false just the player's template and the second skill's are empty, the two
        // that the last cases ask for.
        cannon->operButtleModel = c.allSet ? zindle::Handle<SceneObject>(oper) : nullptr;
        cannon->SkillButtleModel1 = zindle::Handle<SceneObject>(skill1);
        cannon->SkillButtleModel2 = c.allSet ? zindle::Handle<SceneObject>(skill2) : nullptr;
        cannon->SkillButtleModel3 = zindle::Handle<SceneObject>(skill3);
        auto made = cannon->GetBulletGO();
        ASSERT_TRUE(made);
        // rfind from position 0 tests for a prefix, so a suffix on the copy's name does not
        // matter.
        EXPECT_EQ(made->GetName().rfind(c.expected, 0), 0u)
            << "oper " << c.isOper << " skill " << c.skill << " made " << made->GetName();
        EXPECT_EQ(made->GetTransform().ParentPtr(), &bullets->GetTransform());
    }
    EXPECT_TRUE(Events().empty()) << "creating a projectile is not a shot";
}

TEST_F(TankControllerTest, ThePlayersCannonFiresOnlyWhileAimingAndKeepsItsFastRate) {
    ListenToIntervals();
    auto cannon = MakeCannon("Oper", {0, -500});
    cannon->isOper = true;
    // The stage passes touches on through this handle, so it must be set before SetOperLaunch is
    // called.
    stage->OperLaunch = cannon->GetSceneObjectHandle();
    cannon->SetShootRate(2.0f);
    // The request for 2 s is not taken over: a player's cannon stays at 0.1 s.
    EXPECT_FLOAT_EQ(cannon->shootRate, 0.1f);
    cannon->isLaunch = true;
    // One second is about eight periods at this rate, so silence here comes from the missing aim,
    // not from the timer.
    Steps(50);
    EXPECT_TRUE(Flying().empty());
    EXPECT_FLOAT_EQ(cannon->timer, 0.0f) << "no touch: the timer stands";

    AimControl::IsAiming = true;
    AimControl::aimPos = {500, 0, 0};
    stage->SetOperLaunch(true, AimControl::aimPos);
    ASSERT_EQ(Flying().size(), 1u) << "a touch fires at once";
    Steps(12);  // 0.2 s of holding: two more
    EXPECT_EQ(Flying().size(), 3u);
    const glm::vec3 up = cannon->GetTransform().Up();
    // From (0, -500) to the aim point (500, 0) is (500, 500), a barrel at 45 degrees.
    EXPECT_NEAR(std::atan2(up.y, up.x), std::atan2(500.0f, 500.0f), 1e-3)
        << "the barrel points at the aim point";
    EXPECT_EQ(Events(), (std::vector<std::int64_t>{4, 4, 4}));

    // The aim state is static and outlives the cannon, so it is cleared here as well as on the
    // stage.
    AimControl::IsAiming = false;
    stage->SetOperLaunch(false, {});
    EXPECT_FALSE(cannon->isLaunch);
    // Enough steps for three more shots if releasing the touch had not stopped the cannon.
    Steps(20);
    EXPECT_EQ(Flying().size(), 3u);
}

TEST_F(TankControllerTest, FreeShootingOnAnAutomaticCannonDoesNothing) {
    auto cannon = MakeCannon("Auto", {0, 0});
    cannon->SetRotation(10.0f);
    cannon->SetFreeShooting({300, 300, 0});
    EXPECT_TRUE(Flying().empty());
    // The call is refused as a whole: the cannon does not even turn towards the point.
    EXPECT_NEAR(Angle(*cannon), 10.0f, 1e-4);
}

TEST_F(TankControllerTest, SuspensionStopsTheShotsButNotTheTurning) {
    ListenToIntervals();
    auto cannon = MakeCannon("Cannon", {0, 0});
    cannon->SetShootRate(0.1f);
    cannon->SetIsLaunchRotation(true);
    cannon->isLaunch = true;
    stage->IsSuspendGame = true;
    Steps(18);  // three due moments (0.1 s takes 6 steps of float sums)
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(Events().empty());
    EXPECT_FLOAT_EQ(cannon->defaultRotation, -15.0f);
    // Each due moment first aims at defaultRotation and then lowers it by 5. After three moments
    // the cannon stands at -10 while the next angle, -15, is already stored.
    EXPECT_NEAR(Angle(*cannon), -10.0f, 1e-3) << "the last aim step";
    stage->IsSuspendGame = false;
    Steps(6);
    // The three missed shots are not made up for: one period after the pause gives one shot.
    EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(TankControllerTest, TheNearestTargetWinsAndTheFirstFoundBreaksATie) {
    auto cannon = MakeCannon("Cannon", {0, 0});
    // Callers get the cannon's own transform and not an empty result when nothing is tagged as a
    // target.
    EXPECT_EQ(cannon->GetNearestBrick().Get(), &cannon->GetTransform()) << "no target";
    auto target = [&](const std::string& name, glm::vec3 position) {
        auto object = SceneObject::Create(name);
        object->SetTag("Enemy");
        object->GetTransform().SetPosition(position);
        return object;
    };
    target("Far", {0, 500, 0});
    // With z counted, this one would be about 304 away and lose to Tie at 300. Without it both are
    // at 300, and the one found first wins.
    auto first = target("First", {300, 0, 50});  // z does not count
    auto tie = target("Tie", {-300, 0, 0});
    EXPECT_EQ(cannon->GetNearestBrick().Get(), &first->GetTransform());
    scene().DestroyImmediate(*first);
    EXPECT_EQ(cannon->GetNearestBrick().Get(), &tie->GetTransform());
}

TEST_F(TankControllerTest, WithoutALiveStageNoShotIsMade) {
    ListenToIntervals();
    // A root object of its own, so destroying the stage object below leaves this cannon alive.
    auto loose = SceneObject::Create("Loose")->AddComponent<TankController>();
    loose->buttleModel = zindle::Handle<SceneObject>(bulletModel);
    scene().DestroyImmediate(*stageObject);
    EXPECT_FALSE(MainControl::Instance());
    // Tries both ways to a shot: the direct call here, then the timer during the 60 steps below.
    loose->GenerateShootBullet();
    loose->isLaunch = true;
    Steps(60);
    EXPECT_TRUE(scene().FindObjectsWithTag("Bullet").empty());
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace tovrin
