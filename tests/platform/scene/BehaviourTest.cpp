/*
 * Pins down which callbacks a behaviour gets, in what order, and how its enabled flag and its
 * object's active state affect them. A MomentRecorder writes each callback as a line into the
 * fixture's journal, and the tests compare the whole list, so a surplus call fails as surely as a
 * missing one. Frame times are chosen against the 0.02 s physics step, with leftover time carried
 * into the next frame.
 */
#include "platform/scene/Behaviour.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/MomentJournal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

using ::testing::ElementsAre;
using tovrin::test::MomentJournal;
using tovrin::test::MomentRecorder;

class BehaviourTest : public ::testing::Test {
  protected:
    MomentJournal journal;  // outlives the engine, whose teardown still sends OnDisable
    Engine engine;
};

// Start appears once, in the first frame and ahead of the first FixedUpdate. Disabling and
// enabling again sends only OnDisable and OnEnable, and destroying an enabled behaviour sends
// OnDisable before OnDestroy.
TEST_F(BehaviourTest, MomentsOfOneLifeComeInEngineOrder) {
    auto object = SceneObject::Create("A");
    auto recorder = object->AddComponent<MomentRecorder>(&journal, "a");
    // Creation runs before AddComponent returns on an active object.
    EXPECT_THAT(journal.lines, ElementsAre("a.Awake", "a.OnEnable"));

    engine.Frame(0.05);   // two physics steps
    engine.Frame(0.005);  // none: 0.01 left over + 0.005 < 0.02
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    engine.GetScene().DestroyImmediate(*object);
    EXPECT_THAT(journal.lines,
                ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.FixedUpdate",
                            "a.Update", "a.LateUpdate", "a.OnGUI", "a.Update", "a.LateUpdate",
                            "a.OnGUI", "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(BehaviourTest, CreationWaitsForFirstActivationAndStartForBeingEnabled) {
    auto parent = SceneObject::Create("Parent");
    auto child = SceneObject::Create("Child", parent.Get());
    // The child stays active itself; its inactive parent is enough to hold back Awake.
    parent->SetActive(false);
    auto recorder = child->AddComponent<MomentRecorder>(&journal, "c");
    engine.RunFrames(2);
    EXPECT_TRUE(journal.lines.empty()) << "an inactive object's behaviour got moments";

    // Disabled before its object is ever active, which separates the two conditions: activation
    // brings Awake, being enabled brings the rest.
    recorder->SetEnabled(false);
    parent->SetActive(true);
    // Awake runs on activation even when disabled; nothing else does.
    engine.RunFrames(2);
    EXPECT_THAT(journal.lines, ElementsAre("c.Awake"));

    recorder->SetEnabled(true);
    engine.Frame(1.0 / 60);
    // Four frames of 1/60 s left 0.0067 s over; this one makes the next physics step.
    EXPECT_THAT(journal.lines, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.FixedUpdate",
                                           "c.Update", "c.LateUpdate", "c.OnGUI"));
    EXPECT_TRUE(recorder->HasStarted());

    // By now the behaviour has been through Awake and Start, so only the enable pair may follow.
    journal.lines.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("c.OnDisable", "c.OnEnable"));  // no second Awake
}

TEST_F(BehaviourTest, StartRunsBeforeTheFirstPhysicsStepOfABehaviourAddedMidFrame) {
    // Added during a physics step: it must start before the next step's FixedUpdate.
    class Spawner : public Behaviour {
      public:
        explicit Spawner(MomentJournal* journal) : journal_(journal) {}
        void FixedUpdate() override {
            if (spawned_) return;
            // The flag is set first and checked on each step, so exactly one object is spawned
            // however many steps the frame makes.
            spawned_ = true;
            SceneObject::Create("Spawned")->AddComponent<MomentRecorder>(journal_, "s");
        }
        MomentJournal* journal_;
        bool spawned_ = false;
    };
    SceneObject::Create("Spawner")->AddComponent<Spawner>(&journal);
    // 1/60 s is about 0.0167, short of 0.02, and stays in the accumulator.
    engine.Frame(1.0 / 60);  // Start of the spawner only, no step yet
    // 0.0167 + 0.05 = 0.0667 gives three steps. The recorder appears during the first, so it sees
    // only the second and third: two FixedUpdate lines, with Start ahead of them.
    engine.Frame(0.05);      // steps 1..3: the spawn happens in step 1
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.FixedUpdate",
                                           "s.FixedUpdate", "s.Update", "s.LateUpdate", "s.OnGUI"));
}

TEST_F(BehaviourTest, ExceptionsInCallbacksAreLoggedWithTypeAndTheFrameGoesOn) {
    class Faulty : public Behaviour {
      public:
        void Update() override { throw std::runtime_error("update broke"); }
        // An int carries no message and is not a std::exception, so the engine has to catch more
        // than the standard types.
        void OnGUI() override { throw 42; }
    };
    LogCapture log;
    auto object = SceneObject::Create("Holder");
    object->AddComponent<Faulty>();
    // Added after Faulty on the same object, so its calls show that an exception stops neither the
    // other components nor the later phases.
    object->AddComponent<MomentRecorder>(&journal, "r");
    engine.RunFrames(2);

    EXPECT_EQ(journal.With("r.Update").size(), 2u);
    EXPECT_EQ(journal.With("r.LateUpdate").size(), 2u);
    // Once per frame: a behaviour that throws is not switched off and is called again in the next
    // frame.
    EXPECT_EQ(log.Count("update broke"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Faulty.Update"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Holder\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Faulty.OnGUI"));
}

TEST_F(BehaviourTest, ContactsReachDisabledBehavioursButNotInactiveOnes) {
    auto object = SceneObject::Create("Target");
    auto recorder = object->AddComponent<MomentRecorder>(&journal, "t");
    journal.lines.clear();
    ContactInfo contact;
    recorder->SetEnabled(false);
    // Delivered although the behaviour is disabled.
    recorder->SendContactBegin(contact);
    object->SetActive(false);
    // Dropped, because the object itself is inactive. The preceding SetActive(false) adds no line
    // either, as OnDisable was already sent.
    recorder->SendContactBegin(contact);
    EXPECT_THAT(journal.lines, ElementsAre("t.OnDisable", "t.OnContactBegin"));
}

TEST_F(BehaviourTest, ApplicationPauseIsSentOnChangesOnly) {
    SceneObject::Create("A")->AddComponent<MomentRecorder>(&journal, "a");
    journal.lines.clear();
    engine.SetPaused(true);
    // Repeats the current state, so nothing is sent.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_THAT(journal.lines, ElementsAre("a.Pause(true)", "a.Pause(false)"));
    EXPECT_FALSE(engine.IsPaused());
}

}  // namespace
}  // namespace zindle
