// One-shot effects that remove themselves once every particle system active at their start, on
// the object or below it, has stopped.

#include "gameplay/ParticleAutoDestruction.h"

#include <gtest/gtest.h>

#include "platform/base/RandomGenerator.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Application.h"

namespace tovrin {
namespace {

using namespace zindle;

// Runs effects in frames of 0.02 s and watches when their objects disappear. Burst attaches a
// particle system whose running time is set almost wholly by its particles' lifetime, and Frames
// moves the engine on. A handle tests false once its object is destroyed, which is how the tests
// see the removal.
class ParticleAutoDestructionTest : public ::testing::Test {
  protected:
    ParticleAutoDestructionTest() {
        Application::Install(engine);
        // A fixed seed keeps the particles the same from run to run.
        engine.SetRandom(std::make_unique<RandomGenerator>(3));
    }

    /// A system that bursts 4 particles living `lifetime` seconds when it plays.
    static Handle<ParticleSystem> Burst(SceneObject& object, float lifetime,
                                        bool playOnAwake = true) {
        // Built and configured before it is attached, so playOnAwake already has its value when
        // the object receives the system.
        auto system = std::make_shared<ParticleSystem>();
        system->duration = 0.05f;
        system->emissionRate = 0.0f;
        system->burstCount = 4;
        system->startLifetime = lifetime;
        system->playOnAwake = playOnAwake;
        object.AddComponent(system);
        return Handle<ParticleSystem>(system);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02);
    }

    Engine engine;
};

TEST_F(ParticleAutoDestructionTest, TheLongestLivedActiveSystemBelowDecides) {
    auto root = SceneObject::Create("Boom");
    Burst(*root, 0.1f);
    auto child = SceneObject::Create("Smoke", root);
    Burst(*child, 0.5f);
    // A system switched off at start is not waited for, even once it runs.
    auto idle = SceneObject::Create("Idle", root);
    auto late = Burst(*idle, 5.0f);
    // Must come before the first frame, since the set of systems to wait for is fixed at the
    // start.
    late->SetEnabled(false);
    root->AddComponent<ParticleAutoDestruction>();
    // 20 frames are 0.4 s: the root's own 0.1 s burst is over by then, the smoke is not.
    Frames(20);
    late->SetEnabled(true);
    late->Play();
    // 24 frames make 0.48 s, short of the smoke's 0.5 s; three more make 0.54 s. The late system
    // would hold the object for another 5 s if it counted.
    Frames(4);
    EXPECT_TRUE(root) << "the smoke lives 0.5 s";
    Frames(3);
    EXPECT_FALSE(root);
}

TEST_F(ParticleAutoDestructionTest, AnObjectWithoutRunningSystemsLeavesInItsFirstFrame) {
    auto bare = SceneObject::Create("Bare");
    bare->AddComponent<ParticleAutoDestruction>();
    auto stopped = SceneObject::Create("Stopped");
    // Has a system, but one that does not play on its own, so there is nothing to wait for.
    Burst(*stopped, 1.0f, false);
    stopped->AddComponent<ParticleAutoDestruction>();
    auto destroyedSystem = SceneObject::Create("Lost");
    auto lost = Burst(*destroyedSystem, 1.0f);
    destroyedSystem->AddComponent<ParticleAutoDestruction>();
    Frames(1);
    EXPECT_FALSE(bare);
    EXPECT_FALSE(stopped);
    ASSERT_TRUE(destroyedSystem);
    // Removes just the component. Its particles had a second to live, so the object can leave in
    // the next frame only because the lost system no longer holds it.
    engine.GetScene().DestroyImmediate(*lost);
    Frames(1);
    EXPECT_FALSE(destroyedSystem) << "a destroyed system counts as stopped";
}

}  // namespace
}  // namespace tovrin
