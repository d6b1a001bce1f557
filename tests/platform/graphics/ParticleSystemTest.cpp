// The particle emitter on the virtual clock: bursts, emission over a duration, lifetimes, size
// and colour over life, play and stop with or without children, and its drawing.

#include "platform/graphics/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/base/RandomGenerator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/ParticleDrawListProvider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Application.h"

namespace zindle {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystemTest() {
        Application::Install(engine);
        // A fixed seed makes the random directions of the particles the same in each run.
        engine.SetRandom(std::make_unique<RandomGenerator>(7));
    }

    /// A stopped emitter at `position` that plays when told.
    Handle<ParticleSystem> Emitter(const std::string& name, glm::vec3 position = {},
                                   SceneObject* parent = nullptr) {
        auto object = SceneObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        // The component is built before it is attached because attaching it to a live object
        // starts it at once if playOnAwake is set.
        auto system = std::make_shared<ParticleSystem>();
        system->playOnAwake = false;
        object->AddComponent(system);
        return Handle<ParticleSystem>(system);
    }

    void Seconds(double seconds) { engine.RunSeconds(seconds); }

    Engine engine;
};

TEST_F(ParticleSystemTest, ABurstThenEmissionForTheDurationThenParticlesLiveOutTheirLives) {
    auto system = Emitter("Boom");
    system->burstCount = 5;
    system->emissionRate = 20;
    system->duration = 1.0f;
    system->startLifetime = 0.5f;
    system->Play();
    // The burst is there as soon as Play returns, before a frame has run.
    EXPECT_EQ(system->particleCount(), 5);
    Seconds(0.25);
    // A quarter of a second at 20 a second adds 5 to the burst of 5. The tolerance of one allows
    // for births and deaths that fall on a frame's edge.
    EXPECT_NEAR(system->particleCount(), 5 + 5, 1);
    Seconds(0.5);  // the burst is gone; 0.5 s of emission lives
    // At 0.75 s the survivors are those born since 0.25 s, and half a second at 20 a second makes
    // 10.
    EXPECT_NEAR(system->particleCount(), 10, 1);
    Seconds(0.3);
    // At 1.05 s emission has ended, but particles born shortly before 1.0 s live until about 1.5
    // s, which keeps the system alive.
    EXPECT_FALSE(system->isPlaying()) << "the duration is over";
    EXPECT_TRUE(system->IsAlive());
    // This reaches 1.6 s, past the death of the last particle.
    Seconds(0.55);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheUpDirectionAndChangeOverTheirLife) {
    auto system = Emitter("Jet", {100, 50, 0});
    system->GetTransform().SetEulerZ(-90);  // up is +x
    system->spreadAngle = 0;
    system->startSpeed = 100;
    system->startLifetime = 1;
    system->startSize = 10;
    system->endSize = 30;
    system->startColor = {1, 1, 1, 1};
    system->endColor = {1, 0, 0, 0};
    // Emit gives birth without Play, so no emission adds to this one particle. With no spread it
    // flies exactly along the emitter's up direction.
    system->Emit(1);
    // Moving the emitter leaves particles already born where they are.
    system->GetTransform().SetPosition({0, 0, 0});
    Seconds(0.5);
    ASSERT_EQ(system->particleCount(), 1);
    const auto& particle = system->particles()[0];
    // Half a second at speed 100 carries it from x 100 to 150, although the emitter has moved to
    // the origin.
    EXPECT_NEAR(particle.position.x, 150.0f, 0.5f);
    EXPECT_NEAR(particle.position.y, 50.0f, 1e-3f);
    // Halfway through its life each value is midway: size 10 to 30 gives 20, and green and alpha
    // from 1 to 0 give 0.5.
    EXPECT_NEAR(system->SizeOf(particle), 20.0f, 0.2f);
    EXPECT_NEAR(system->ColorOf(particle).g, 0.5f, 0.01f);
    EXPECT_NEAR(system->ColorOf(particle).a, 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, PlayStopAndAliveReachChildrenOnlyWhenAsked) {
    auto parent = Emitter("Parent");
    auto child = Emitter("Child", {}, &parent->GetSceneObject());
    // With no emission and a long duration, being alive depends here on playing and not on
    // particles, until Emit is called below.
    for (auto* system : {parent.Get(), child.Get()}) {
        system->emissionRate = 0;
        system->duration = 10;
    }
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    parent->Stop();
    parent->Play(true);
    EXPECT_TRUE(child->isPlaying());
    // Stops the parent alone, so the answer of IsAlive depends on whether the children are asked.
    parent->Stop(false);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true)) << "the child still plays";
    child->Emit(3);
    // Without an argument, Stop, IsAlive and Clear take in the children. The final check would
    // fail if the child still played or kept its three particles.
    parent->Stop();
    EXPECT_TRUE(parent->IsAlive()) << "the child's particles live";
    parent->Clear();
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, EmissionWaitsWhileTheListIsFullAndLoopsStartAgain) {
    auto system = Emitter("Fountain");
    system->maxParticles = 4;
    system->emissionRate = 100;
    system->startLifetime = 5;
    system->loop = true;
    system->duration = 0.5f;
    system->Play();
    // Two seconds at 100 a second would give 200 births, but none of the first four dies within
    // its 5 s, so no room appears. The 0.5 s duration runs out several times meanwhile, which
    // tests the loop.
    Seconds(2);
    EXPECT_EQ(system->particleCount(), 4);
    EXPECT_TRUE(system->isPlaying()) << "a looping system keeps playing";
}

TEST_F(ParticleSystemTest, CountsAndRatesPastTheCapsStopAtTheCaps) {
    constexpr int kHuge = std::numeric_limits<int>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        int burstCount;
        int maxParticles;
        float emissionRate;
    };
    // A rate of 1e9 asks for 30 million births in one 0.03 s frame, and an infinite one has no
    // finite count at all. A negative maximum counts as no room.
    const Case cases[] = {{"a huge burst", kHuge, kHuge, 0},
                          {"a huge rate", 0, kHuge, 1e9f},
                          {"an infinite rate", 0, kHuge, kInfinity},
                          {"no room", kHuge, -5, kInfinity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto system = Emitter(c.what);
        system->burstCount = c.burstCount;
        system->maxParticles = c.maxParticles;
        system->emissionRate = c.emissionRate;
        system->startLifetime = 0.05f;  // the frame's particles are gone two frames later
        system->duration = 10;
        system->Play();
        // Keeps the peak: the burst peaks right after Play and the rates peak after a frame. The
        // peak must equal the cap, so falling short of it fails as well.
        int most = system->particleCount();
        for (int frame = 0; frame < 6; ++frame) {
            engine.Frame(0.03);
            most = std::max(most, system->particleCount());
        }
        const int cap = c.maxParticles < 0 ? 0 : ParticleSystem::kMaxParticles;
        EXPECT_EQ(most, cap);
        // The burst case has no emission and the last case has no room, so this applies to the two
        // rate cases.
        if (c.emissionRate > 0 && cap > 0) {
            EXPECT_GT(system->particleCount(), 0) << "emission goes on after the cap was met";
        }
        system->Clear();
    }
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsACopyAndEachCopyStartsEmpty) {
    // A detached object is outside the scene, so its system does not awake and stays without
    // particles.
    auto object = SceneObject::CreateDetached("Template");
    auto system = object->AddComponent<ParticleSystem>();
    system->burstCount = 3;
    auto copy = SceneObject::Create("Live");
    // The copy takes over the burst count of 3 and, joining a live object, awakes and plays at
    // once.
    copy->AddComponent(system->MakeCopy());
    auto live = copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(live->isPlaying());
    EXPECT_EQ(live->particleCount(), 3);
    EXPECT_EQ(system->particleCount(), 0) << "templates receive no moments";
}

TEST_F(ParticleSystemTest, DrawingPlacesQuadsOnScreenBySpace) {
    zindle::Application::Of(engine).setScreenSize(1080, 1920);
    auto overlay = Emitter("Overlay", {100, 200, 0});
    overlay->screenSpace = true;
    overlay->startSize = 20;
    overlay->spreadAngle = 0;
    overlay->startSpeed = 0;
    // No frame runs after this, so the particle is drawn exactly where it was born.
    overlay->Emit(1);
    ParticleDrawListProvider provider(engine);
    DrawList list;
    provider.AppendTo(list);
    ASSERT_EQ(list.Items().size(), 1u);
    ASSERT_EQ(list.Vertices().size(), 4u);
    // Takes the box around the four corners, so the order of the vertices does not matter.
    glm::vec2 low = list.Vertices()[0].position, high = low;
    for (const auto& v : list.Vertices()) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    // Screen space counts y upwards and the draw list counts it downwards: y 200 becomes 1720, and
    // half of size 20 either way gives 1710 to 1730.
    EXPECT_EQ(low, glm::vec2(90, 1920 - 210));
    EXPECT_EQ(high, glm::vec2(110, 1920 - 190));

    // Through the camera: 960 world units per half height, so a point at the origin is the
    // screen's centre and 20 units are 20 pixels.
    overlay->Clear();
    auto seen = Emitter("Seen");
    seen->startSize = 20;
    seen->startSpeed = 0;
    seen->Emit(1);
    // AppendTo adds to what the list holds, so the earlier quad has to go before emptiness can be
    // checked.
    list.Clear();
    provider.AppendTo(list);
    EXPECT_TRUE(list.Empty()) << "no camera, nothing drawn";
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    // Half the view is 480 units over 960 pixels, so a unit is two pixels. The 20-unit particle is
    // 40 pixels wide and reaches 20 to either side of the centre at (540, 960), so x starts at
    // 520.
    camera->setOrthographicSize(480);
    provider.AppendTo(list);
    ASSERT_EQ(list.Vertices().size(), 4u);
    low = high = list.Vertices()[0].position;
    for (const auto& v : list.Vertices()) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    EXPECT_NEAR(low.x, 540 - 20, 1e-2);
    EXPECT_NEAR(high.y, 960 + 20, 1e-2) << "two pixels per unit";
}

}  // namespace
}  // namespace zindle
