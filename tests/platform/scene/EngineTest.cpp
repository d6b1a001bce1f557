/*
 * Checks the engine's frame loop: how frame time becomes fixed physics steps, the order of the
 * phases, how hooks are added, removed and allowed to fail, and the helpers that run many frames.
 * The tests call Frame with chosen durations and read the results from the engine's clock, from
 * counters in hooks or from a journal. One engine may live at a time, so each test makes its own
 * and lets it go at the end of its scope.
 */
#include "platform/scene/Engine.h"

#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "support/MomentJournal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zindle {
namespace {

using ::testing::ElementsAre;
using tovrin::test::MomentJournal;
using tovrin::test::MomentRecorder;

TEST(EngineTest, OnlyOneEngineLivesAtATime) {
    EXPECT_FALSE(Engine::HasCurrent());
    // With no engine alive, Current throws instead of returning something unusable; HasCurrent is
    // the way to ask first.
    EXPECT_THROW(Engine::Current(), std::logic_error);
    {
        Engine engine;
        EXPECT_EQ(&Engine::Current(), &engine);
        EXPECT_THROW(Engine second, std::logic_error);
        EXPECT_EQ(&Engine::Current(), &engine);  // the failed one did not take over
    }
    EXPECT_FALSE(Engine::HasCurrent());
    // The first engine gave up its place when its scope ended, so a new one can be built.
    Engine again;
    EXPECT_TRUE(Engine::HasCurrent());
}

TEST(EngineTest, PhysicsStepsFollowTheAccumulatedScaledTime) {
    Engine engine;
    int steps = 0;
    double stepDelta = 0;
    engine.AddHook(FramePhase::PhysicsStep, [&] {
        ++steps;
        // Read inside the hook, because deltaTime is the step length during a step and the frame
        // length again after it.
        stepDelta = engine.GetTime().deltaTime();
    });
    struct Case {
        double dt;
        int stepsAfter;
    };
    // 0.05 gives 2 steps and leaves 0.01; the next 0.05 makes 0.06: 3 more.
    for (Case c : {Case{0.05, 2}, Case{0.05, 5}, Case{0.019, 5}, Case{0.001, 6}}) {
        // After the first two frames nothing is left over, so 0.019 is too short for a step; the
        // 0.001 that follows completes 0.02 and gives the sixth.
        engine.Frame(c.dt);
        EXPECT_EQ(steps, c.stepsAfter) << "after a frame of " << c.dt;
    }
    EXPECT_DOUBLE_EQ(stepDelta, 0.02);
    EXPECT_DOUBLE_EQ(engine.GetTime().deltaTime(), 0.001);

    // Scale 0 stops the scaled clock at 0.05 + 0.05 + 0.019 + 0.001 = 0.12, while the unscaled
    // clock goes on to 0.62 and the frame is still counted.
    engine.GetTime().setTimeScale(0);
    engine.Frame(0.5);
    EXPECT_EQ(steps, 6);
    EXPECT_DOUBLE_EQ(engine.GetTime().deltaTime(), 0);
    EXPECT_DOUBLE_EQ(engine.GetTime().unscaledDeltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(engine.GetTime().time(), 0.12);
    EXPECT_DOUBLE_EQ(engine.GetTime().unscaledTime(), 0.62);
    EXPECT_EQ(engine.GetTime().frameCount(), 5u);
}

TEST(EngineTest, OneFrameRunsAtMostAThirdOfASecondOfPhysicsSteps) {
    Engine engine;
    struct Case {
        double scale;
        double dt;
        std::uint64_t stepsAfter;
    };
    // 1/3 s is 16 steps with 0.0133 left; that remainder gives the next capped frame a 17th.
    const Case cases[] = {{1e4, 1.0 / 60, 16}, {1e300, 1.0 / 60, 33}, {1, 0.25, 45}, {1, 10.0, 62}};
    // The remainder carries on: the second frame leaves 0.0067, which with 0.25 gives 12 steps and
    // leaves 0.0167. The capped 10 s frame then has 0.35 s to spend, 17 steps, for a total of 62.
    for (const Case& c : cases) {
        engine.GetTime().setTimeScale(c.scale);
        engine.Frame(c.dt);
        EXPECT_EQ(engine.GetTime().fixedStepCount(), c.stepsAfter) << "scale " << c.scale;
    }
    // The frame clock itself is not held back.
    EXPECT_DOUBLE_EQ(engine.GetTime().unscaledTime(), 2.0 / 60 + 10.25);
}

TEST(EngineTest, FramePhasesRunInOrder) {
    // Declared before the engine so that it is destroyed after it; the recorder in the scene holds
    // a pointer to it.
    MomentJournal journal;
    Engine engine;
    SceneObject::Create("A")->AddComponent<MomentRecorder>(&journal, "a");
    engine.Frame(0);  // starts it
    // Drops what the starting frame recorded, so the list below holds a single ordinary frame.
    journal.lines.clear();
    // The hooks are added out of order on purpose: the result must follow the phases, not the
    // order of registration.
    for (auto [phase, name] :
         {std::pair{FramePhase::Render, "render"}, std::pair{FramePhase::PhysicsStep, "physics"},
          std::pair{FramePhase::ContactDispatch, "contacts"}, std::pair{FramePhase::Input, "input"},
          std::pair{FramePhase::Systems, "tweens"}}) {
        engine.AddHook(phase, [&journal, name = std::string(name)] { journal.Add(name); });
    }
    // Exactly one step long, so the fixed update, physics and contact entries appear once each.
    engine.Frame(0.02);
    EXPECT_THAT(journal.lines,
                ElementsAre("a.FixedUpdate", "physics", "contacts", "input", "a.Update", "tweens",
                            "a.LateUpdate", "a.OnGUI", "render"));
}

TEST(EngineTest, FailingHooksAreLoggedAndRemovedHooksStop) {
    LogCapture log;
    Engine engine;
    int calls = 0;
    engine.AddFrameSystem([] { throw std::runtime_error("tween broke"); });
    Engine::HookId id = engine.AddFrameSystem([&] { ++calls; });
    engine.Frame(0.01);
    engine.RemoveHook(id);
    engine.Frame(0.01);
    EXPECT_EQ(calls, 1);
    // The throwing hook stays installed and fails in both frames, without keeping the hook after
    // it from running.
    EXPECT_EQ(log.Count("tween broke"), 2);
    EXPECT_THROW(engine.Frame(-1), std::invalid_argument);
}

TEST(EngineTest, HooksChangedDuringAPassTakeEffectAsTheyAreMade) {
    // A pass runs the hooks its phase had when it began, skipping those removed since; a hook
    // may remove itself while it runs, and what it captured lives until it returns.
    Engine engine;
    std::vector<std::string> calls;
    Engine::HookId second = 0;
    Engine::HookId self = 0;
    engine.AddFrameSystem([&] {
        calls.push_back("first");
        if (engine.GetTime().frameCount() == 1) {
            engine.RemoveHook(second);
            engine.AddFrameSystem([&] { calls.push_back("added"); });
        }
    });
    second = engine.AddFrameSystem([&] { calls.push_back("second"); });
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> tokenSeen = token;
    // The hook's capture is the sole owner of the token. If RemoveHook destroyed the running hook
    // at once, the weak pointer would have expired by the next line.
    self = engine.AddFrameSystem([&, token = std::move(token)] {
        engine.RemoveHook(self);
        calls.push_back(tokenSeen.expired() ? "self, gone" : "self, alive");
    });
    engine.Frame(0.01);
    // The removed second hook is skipped within the same pass, and the added one waits for the
    // next frame.
    EXPECT_THAT(calls, ElementsAre("first", "self, alive"));
    calls.clear();
    engine.Frame(0.01);
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(EngineTest, RunHelpersAndQuitRequest) {
    Engine engine;  // 1/60 s frames
    engine.RunSeconds(1.0);
    EXPECT_EQ(engine.GetTime().frameCount(), 60u);

    class Quitter : public Behaviour {
        void Update() override {
            // The count goes on from the 60 frames above, so the quit comes in the sixth frame
            // after them.
            if (Engine::Current().GetTime().frameCount() == 65) Engine::Current().RequestQuit();
        }
    };
    SceneObject::Create("Quitter")->AddComponent<Quitter>();
    engine.RunUntilQuit();
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.GetTime().frameCount(), 65u);
    // The earlier quit request is still set and does not stop this helper: it reaches frame 70
    // after 5 of its 10 allowed frames. The next call uses up its 3 and returns false.
    EXPECT_TRUE(engine.RunUntil([&] { return engine.GetTime().frameCount() == 70; }, 10));
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 3));
    EXPECT_EQ(engine.GetTime().frameCount(), 73u);
}

TEST(EngineTest, FrameCannotBeEnteredFromInsideAFrame) {
    LogCapture log;
    Engine engine;
    engine.AddFrameSystem([&] { engine.Frame(0.01); });
    engine.Frame(0.01);
    // The nested call fails inside a hook, so it ends up in the log like any other hook error, and
    // the outer frame is the one that counts.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inside a frame"));
    EXPECT_EQ(engine.GetTime().frameCount(), 1u);
}

}  // namespace
}  // namespace zindle
