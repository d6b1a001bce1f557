/*
 * Drives coroutine routines through an engine whose frames the tests advance by hand, and checks
 * when each wait resumes, what stops a routine and when its coroutine frame is freed. The
 * fixture's host starts the routines; it and they can write frame and step stamps into one
 * journal, so a single list shows their order. A routine makes its first pass inside StartRoutine,
 * which is why the pass counts are one higher than the number of frames it lived through.
 */
#include "platform/scene/Routine.h"

#include "platform/base/AsyncOperation.h"
#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace zindle {
namespace {

using ::testing::ElementsAre;

/// Sets a flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Points to a local of the test, which has to outlive the coroutine frame, as the destructor
    // writes through it.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

class Host : public Behaviour {
  public:
    // Null silences Update and LateUpdate. Note does not check it, so a routine may call Note only
    // while this is set.
    std::vector<std::string>* journal = nullptr;
    void Note(const std::string& line) { journal->push_back(line); }
    // Gives the frame and physics step count at the moment of the call: f6s5 is frame 6 with five
    // steps begun.
    std::string Stamp() const {
        const Time& time = Engine::Current().GetTime();
        return "f" + std::to_string(time.frameCount()) + "s" +
               std::to_string(time.fixedStepCount());
    }
    void Update() override {
        if (journal != nullptr) Note("Update " + Stamp());
    }
    void LateUpdate() override {
        if (journal != nullptr) Note("LateUpdate " + Stamp());
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() {
        object = SceneObject::Create("Host");
        host = object->AddComponent<Host>();
        host->journal = &journal;
    }
    // Declared ahead of the engine and so destroyed after it, which keeps the host's pointer valid
    // while the engine is torn down.
    std::vector<std::string> journal;
    Engine engine;  // 1/60 s frames
    Handle<SceneObject> object;
    Handle<Host> host;
};

TEST_F(RoutineTest, EachWaitResumesAtItsOwnFrameOrStep) {
    bool ready = false;
    struct Operation : AsyncOperation {
        void Finish() { MarkDone(); }
    };
    auto operation = std::make_shared<Operation>();
    // The name and the wait factory are taken by value and so live in the coroutine frame. The
    // reference captures live in the closure, which must stay in scope while its routines can
    // resume.
    auto stamped = [&](std::string name, auto wait) -> Routine {
        host->Note(name + " begins " + host->Stamp());
        co_await wait();
        host->Note(name + " resumes " + host->Stamp());
    };
    engine.Frame(1.0 / 60);  // frame 1; started between frames 1 and 2
    journal.clear();
    host->StartRoutine(stamped("next", [] { return NextFrame(); }));
    host->StartRoutine(stamped("seconds", [] { return WaitForSeconds(0.3); }));
    host->StartRoutine(stamped("fixed", [] { return WaitForFixedUpdate(); }));
    host->StartRoutine(stamped("end", [] { return WaitForEndOfFrame(); }));
    host->StartRoutine(stamped("until", [&] { return WaitUntil([&] { return ready; }); }));
    host->StartRoutine(stamped("operation", [&] { return WaitFor(operation); }));
    // A routine runs to its first wait at once.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal[0], "next begins f1s0");

    engine.RunFrames(4);  // frames 2..5
    // Both conditions are met between frames 5 and 6, so their waits resume in frame 6, in the
    // order they were started.
    ready = true;
    operation->Finish();
    engine.RunFrames(15);  // frames 6..20
    std::vector<std::string> resumes;
    std::vector<std::string> frameTwo;
    for (auto& line : journal) {
        if (line.find("resumes") != std::string::npos) resumes.push_back(line);
        // The s keeps frame 20 out: f20s holds f2 but not f2s.
        if (line.find("f2s") != std::string::npos) frameTwo.push_back(line);
    }
    // Frames of 1/60 s: physics steps begin in frames 2, 3, 4, 5, 6, 8, ...
    EXPECT_THAT(resumes, ElementsAre("fixed resumes f2s1", "next resumes f2s1", "end resumes f2s1",
                                     "until resumes f6s5", "operation resumes f6s5",
                                     "seconds resumes f19s15"));  // 0.3 s = 18 frames later
    // The order within a frame: physics step, Update, routines waiting for the next frame,
    // LateUpdate, end of frame.
    EXPECT_THAT(frameTwo, ElementsAre("fixed resumes f2s1", "Update f2s1", "next resumes f2s1",
                                      "LateUpdate f2s1", "end resumes f2s1"));
}

TEST_F(RoutineTest, EndOfFrameAwaitedDuringUpdateResumesInThatSameFrame) {
    class Ender : public Behaviour {
      public:
        // Has to be set before the first frame, as Update and LateUpdate use it unchecked.
        std::vector<std::string>* journal;
        bool once = false;
        void Update() override {
            if (once) return;
            once = true;
            // This closure is a temporary, gone before the routine resumes. The journal is
            // therefore a parameter, which is copied into the coroutine frame; a capture would
            // dangle.
            StartRoutine([](std::vector<std::string>* journal) -> Routine {
                co_await WaitForEndOfFrame();
                journal->push_back("end f" +
                                   std::to_string(Engine::Current().GetTime().frameCount()));
            }(journal));
        }
        void LateUpdate() override { journal->push_back("late"); }
    };
    auto ender = SceneObject::Create("Ender")->AddComponent<Ender>();
    ender->journal = &journal;
    host->journal = nullptr;
    engine.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("late", "end f1", "late"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    int passes = 0;
    bool freed = false;
    auto counter = [&]() -> Routine {
        FrameGuard guard{&freed};
        for (;;) {
            ++passes;
            co_await NextFrame();
        }
    };
    RoutineHandle handle = host->StartRoutine(counter());
    engine.RunFrames(2);
    EXPECT_EQ(passes, 3);
    host->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(passes, 5) << "disabling the behaviour must not stop its routines";
    EXPECT_TRUE(handle.IsRunning());

    object->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(freed) << "a stopped routine's frame must be freed";
    // Activating again does not bring the stopped routine back: passes stays at 5.
    object->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(passes, 5);

    LogCapture log;
    object->SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling body() only makes the coroutine; its first pass belongs to StartRoutine, which
    // refuses an inactive host and returns a handle that tests false.
    EXPECT_FALSE(host->StartRoutine(body()));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Host\""));
}

TEST_F(RoutineTest, DestroyingTheBehaviourStopsItsRoutinesAtTheDestroy) {
    int passes = 0;
    bool freed = false;
    auto counter = [&]() -> Routine {
        FrameGuard guard{&freed};
        for (;;) {
            ++passes;
            co_await NextFrame();
        }
    };
    RoutineHandle handle = host->StartRoutine(counter());
    engine.GetScene().Destroy(*host);
    EXPECT_TRUE(handle.IsRunning());  // deferred: still alive in this frame
    // The routine still gets its pass in this frame, the second, before the destroy is carried out
    // and its coroutine frame is freed.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(freed);
    engine.RunFrames(2);
    EXPECT_EQ(passes, 2);
}

TEST_F(RoutineTest, RoutinesStartedByNameTakeTheArgumentAndStopByName) {
    std::vector<glm::vec3> targets;
    int selfPasses = 0;
    host->RegisterRoutine("StartRotate", [&](const std::any& argument) -> Routine {
        // Copied out before the first wait, so that later passes do not depend on the referenced
        // argument still being there.
        auto target = std::any_cast<glm::vec3>(argument);
        for (;;) {
            targets.push_back(target);
            co_await NextFrame();
        }
    });
    host->RegisterRoutine("StartRotateSlef", [&]() -> Routine {
        for (;;) {
            ++selfPasses;
            co_await NextFrame();
        }
    });
    EXPECT_TRUE(host->StartRoutine("StartRotate", glm::vec3(1, 2, 0)));
    host->StartRoutine("StartRotateSlef");
    engine.Frame(1.0 / 60);
    // The whole name has to match: StartRotateSlef goes on, although it begins with the same word,
    // and reaches 1 + 1 + 2 = 4 passes.
    host->StopRoutine("StartRotate");
    engine.RunFrames(2);
    EXPECT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], glm::vec3(1, 2, 0));
    EXPECT_EQ(selfPasses, 4);
    host->StopAllRoutines();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(selfPasses, 4);

    LogCapture log;
    EXPECT_FALSE(host->StartRoutine("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Missing\""));
}

TEST_F(RoutineTest, NestedRoutinesAndHandlesAreAwaitedToTheirEnd) {
    auto child = [&](int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        host->Note("child done " + host->Stamp());
    };
    auto parent = [&]() -> Routine {
        // The child needs two frames and ends in frame 2; the parent goes on in that same frame,
        // without losing one to the hand-over.
        co_await child(2);
        host->Note("parent after child " + host->Stamp());
        co_await child(0);  // ends without waiting: no suspension
        host->Note("parent after instant child " + host->Stamp());
        RoutineHandle other = host->StartRoutine(child(1));
        co_await other;
        host->Note("parent after handle " + host->Stamp());
    };
    host->StartRoutine(parent());
    engine.RunFrames(3);
    std::vector<std::string> notes;
    for (auto& line : journal)
        if (line.rfind("Update", 0) != 0 && line.rfind("LateUpdate", 0) != 0) notes.push_back(line);
    EXPECT_THAT(notes, ElementsAre("child done f2s1", "parent after child f2s1", "child done f2s1",
                                   "parent after instant child f2s1", "child done f3s2",
                                   "parent after handle f3s2"));
}

TEST_F(RoutineTest, ExceptionsEndOnlyTheirRoutineAndStopsFromInsideAreSafe) {
    LogCapture log;
    int survivor = 0;
    auto faulty = [&]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    };
    auto steady = [&]() -> Routine {
        for (;;) {
            ++survivor;
            co_await NextFrame();
        }
    };
    auto selfStopping = [&]() -> Routine {
        host->StopAllRoutines();  // also stops this one, at its next wait
        co_await NextFrame();
        ADD_FAILURE() << "a stopped routine resumed";
    };
    RoutineHandle broken = host->StartRoutine(faulty());
    host->StartRoutine(steady());
    engine.RunFrames(3);
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_EQ(survivor, 4);
    EXPECT_EQ(log.Count("routine broke"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Host"));

    host->StartRoutine(selfStopping());
    // The stop also took the steady routine, so nothing is left to count and survivor stays at 1 +
    // 3 = 4.
    EXPECT_EQ(engine.Routines().CountOf(*host), 0u);
    engine.RunFrames(2);
    EXPECT_EQ(survivor, 4);

    // A stale handle stops nothing.
    RoutineHandle fresh = host->StartRoutine(steady());
    host->StopRoutine(broken);
    EXPECT_TRUE(fresh.IsRunning());
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObjectAndStillFinishItsPass) {
    class Kamikaze : public Behaviour {
      public:
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // Run is a member coroutine, so its frame holds a bare this; the increment below would
            // write to freed memory if the destroy released the behaviour at once.
            DestroyImmediate(GetSceneObject());
            ++after;  // the behaviour is still in memory until the routine suspends
            co_await NextFrame();
            ++after;
        }
    };
    auto kamikaze = SceneObject::Create("Kamikaze")->AddComponent<Kamikaze>();
    Kamikaze* raw = kamikaze.Get();
    int* after = &raw->after;
    kamikaze->StartRoutine(kamikaze->Run());
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(kamikaze);
    // The wait after the destroy ends the routine instead of queueing it, so the last increment is
    // not reached.
    EXPECT_EQ(engine.Routines().Count(), 0u);
    (void)after;  // freed by now; ASan checks the pass above touched nothing freed
}

}  // namespace
}  // namespace zindle
