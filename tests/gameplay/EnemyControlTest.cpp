// The spawner relay on the virtual clock: the spawn clock's periods and pauses, and the
// explosion that removes itself once its particles are done.

#include "gameplay/EnemyControl.h"

#include <gtest/gtest.h>

#include "gameplay/ParticleAutoDestruction.h"
#include "platform/graphics/ParticleSystem.h"
#include "services/RewardedVideoMgr.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

// Drives an EnemyControl through simulated fixed steps and counts its calls into a Lua function.
// The constructor hangs the control under the stage and hands it OnSpawn, which raises a Lua
// global that the tests read back. A step is 0.02 s, so step counts stand for times. The second
// test leaves that clock aside and follows one explosion from PlayBoom to the removal of its
// object.
class EnemyControlTest : public test::StageFixture {
  protected:
    EnemyControlTest() {
        control = SceneObject::Create("Enemies", stageObject)->AddComponent<EnemyControl>();
        scripts.DoString("Spawns = 0 function OnSpawn() Spawns = Spawns + 1 end");
        control->SetGenerateLuaCall(scripts.FindFunction("OnSpawn"));
    }
    std::int64_t Spawns() { return scripts.GetGlobal("Spawns").AsInteger(); }

    zindle::Handle<EnemyControl> control;
};

TEST_F(EnemyControlTest, TheSpawnClockTicksByModeAndStandsStillInPauses) {
    Steps(25);  // 0.5 s
    EXPECT_EQ(Spawns(), 1);
    Steps(12);
    control->SetIsFishs(true);  // the clock keeps its 0.24 s
    EXPECT_FLOAT_EQ(control->fishInterval, 1.0f);
    // The 12 steps before the switch left 0.24 s on the clock; 37 more make 0.98 s, just short of
    // fishInterval, and the next two reach 1.02 s.
    Steps(37);
    EXPECT_EQ(Spawns(), 1);
    Steps(2);  // a step of slack for the float sum
    EXPECT_EQ(Spawns(), 2) << "a second in fish mode, counted from the last call";

    stage->IsSuspendGame = true;
    Steps(200);
    stage->IsSuspendGame = false;
    auto videos = SceneObject::Create("Videos")->AddComponent<RewardedVideoMgr>();
    videos->isAdPlaying = true;
    Steps(200);
    EXPECT_EQ(Spawns(), 2);
    videos->isAdPlaying = false;
    control->SetIsFishs(false);
    control->SetGenerateLuaCall({});
    Steps(30);
    // 30 steps are 0.6 s: the clock passes its 0.5 s period once and restarts, so only about 0.1 s
    // is left on it.
    EXPECT_LT(control->timer, 0.2f) << "without a receiver the clock still resets";
    EXPECT_EQ(Spawns(), 2);
}

TEST_F(EnemyControlTest, TheExplosionPlaysWhereAskedAndLeavesWhenItsParticlesAreDone) {
    auto model = SceneObject::CreateDetached("Boom");
    // The model is inactive and does not play by itself, so an active, playing copy shows that
    // PlayBoom did both.
    model->SetActive(false);
    auto particles = model->AddComponent<zindle::ParticleSystem>();
    particles->playOnAwake = false;
    particles->duration = 0.3f;
    particles->burstCount = 5;
    particles->startLifetime = 0.5f;
    model->AddComponent<ParticleAutoDestruction>();
    control->BoomEffect = zindle::Handle<SceneObject>(model);
    control->GetTransform().SetLocalScale({2, 2, 2});

    control->PlayBoom({30, -40, 0});
    ASSERT_EQ(control->GetTransform().ChildCount(), 1u);
    auto& boom = control->GetTransform().GetChild(0);
    EXPECT_EQ(boom.GetLocalPosition(), glm::vec3(30, -40, 0));
    EXPECT_EQ(boom.GetLocalScale(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(boom.GetSceneObject().activeSelf());
    EXPECT_TRUE(boom.GetSceneObject().GetComponent<zindle::ParticleSystem>()->isPlaying());
    auto handle = boom.GetSceneObject().Self();
    // 0.3 s of duration plus 0.5 s of lifetime make 0.8 s, which the checks at 0.7 s and 0.9 s
    // enclose.
    engine().RunSeconds(0.7);
    EXPECT_TRUE(handle) << "the particles still live";
    engine().RunSeconds(0.2);
    EXPECT_FALSE(handle);

    auto empty = SceneObject::Create("Empty");
    empty->AddComponent<ParticleAutoDestruction>();
    engine().Step();
    EXPECT_FALSE(empty) << "no particle system: gone in its first frame";
}

}  // namespace
}  // namespace tovrin
