// Script coroutines and their waits, driven by the engine's routines.

#include <gtest/gtest.h>

#include "platform/base/AsyncOperation.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "platform/lua/ScriptLooper.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace zindle::lua {
namespace {

// Lets a test decide the moment at which the operation is done.
class TestOperation : public AsyncOperation {
  public:
    void Finish() { MarkDone(); }
};

// Scripts record their progress with Note, and the tests compare those notes with the engine's
// frame and step counts. The looper is never attached here: it serves as the component the script
// coroutines run on.
class ScriptRoutinesTest : public ::testing::Test {
  protected:
    ScriptRoutinesTest() {
        host.SetFileReader(ScriptHost::FolderReader(TOVRIN_SOURCE_DIR "/content/scripts"));
        host.Start();
        object = SceneObject::Create("GameManager");
        runner = object->AddComponent<ScriptLooper>();
        // Script coroutines run as routines of this component, so without it coroutine.start
        // fails.
        host.BindWaits(runner);
        // These read the engine and the operation when a script calls them, not when they are
        // registered, so each note carries the counts of its own moment.
        host.Module(kGlobalModule)
            .Function("Frame", [this] { return engine.GetTime().frameCount(); })
            .Function("Step", [this] { return engine.GetTime().fixedStepCount(); })
            .Function("Operation", [this] { return operation; });
        // The declared base is what lets a TestOperation stand where a script wait asks for an
        // engine operation.
        host.Module(kGlobalModule).Class<TestOperation>("TestOperation").Base<AsyncOperation>();
        // A note reads what@frame/step: "step@1/0" would be a note taken in frame 1 before any
        // physics step.
        host.DoString(
            "Notes = {} function Note(what) Notes[#Notes + 1] = what .. '@' .. Frame() .. '/' .. "
            "Step() end");
    }

    std::vector<std::string> Notes() {
        std::vector<std::string> notes;
        for (const auto& note : host.GetGlobal("Notes").AsArray()) notes.push_back(note.AsString());
        return notes;
    }

    ScriptHost host;
    Engine engine;  // 1/60 s frames, 0.02 s physics steps
    Handle<SceneObject> object;
    Handle<ScriptLooper> runner;
    std::shared_ptr<TestOperation> operation = std::make_shared<TestOperation>();
};

TEST_F(ScriptRoutinesTest, EachWaitResumesAtTheEnginesMoment) {
    host.DoString(R"(
        coroutine.start(function(label)
            Note(label)
            coroutine.step() Note('step')
            coroutine.wait(0.09) Note('wait')
            coroutine.waitforfixedupdate() Note('fixed')
            coroutine.waitforendofframe() Note('end')
        end, 'start')
    )");
    // The wait ends in frame 7, which leaves three frames for the physics step and the end of
    // frame. A 0.02 s step is longer than a frame, so a frame may pass without one.
    engine.RunFrames(10);
    auto notes = Notes();
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0], "start@0/0");  // runs at once up to its first wait
    // Only the frame is compared; how many steps have run by then is left open.
    EXPECT_EQ(notes[1].substr(0, 7), "step@1/");
    // 0.09 s of game time from frame 1 (1/60 s) is first reached at frame 7 (7/60 s).
    EXPECT_EQ(notes[2].substr(0, 7), "wait@7/");
    // Right after the next physics step, then at the end of that same frame.
    int waitStep = std::stoi(notes[2].substr(7));
    // "fixed@" is six characters, so the frame number lies between there and the slash. It is read
    // from the note because the frame of the next step isn't fixed in advance.
    int fixedFrame = std::stoi(notes[3].substr(6, notes[3].find('/') - 6));
    EXPECT_EQ(std::stoi(notes[3].substr(notes[3].find('/') + 1)), waitStep + 1);
    EXPECT_EQ(notes[4].substr(0, notes[4].find('/')), "end@" + std::to_string(fixedFrame));
}

TEST_F(ScriptRoutinesTest, OperationWaitsResumeOnceTheOperationIsDone) {
    host.DoString(R"(
        local op = Operation()
        coroutine.start(function() coroutine.www(op) Note('done') end)
    )");
    // The operation isn't done, so three frames pass without a note; finishing it lets the
    // coroutine go on in frame 4.
    engine.RunFrames(3);
    EXPECT_TRUE(Notes().empty());
    operation->Finish();
    engine.RunFrames(1);
    EXPECT_EQ(Notes(), std::vector<std::string>{"done@4/" +
                                                std::to_string(engine.GetTime().fixedStepCount())});
}

TEST_F(ScriptRoutinesTest, StoppedCoroutinesAndStoppedRoutinesNeverResume) {
    // Three ways to stop: from outside before the wait ends, by the coroutine itself before its
    // next wait, and from C++ through the runner. Each Note comes after a wait, so any note at all
    // means that a stopped coroutine was resumed.
    host.DoString(R"(
        local stopped = coroutine.start(function() coroutine.wait(0.05) Note('stopped one') end)
        coroutine.stop(stopped)
        coroutine.start(function() coroutine.stop(coroutine.running()) coroutine.step() Note('self') end)
        coroutine.start(function() coroutine.wait(0.05) Note('native stop') end)
    )");
    // One frame is 1/60 s, less than the 0.05 s wait, so the last coroutine is still waiting when
    // the runner stops. The ten frames after that go well past its end.
    engine.RunFrames(1);
    runner->StopAllRoutines();
    engine.RunFrames(10);
    EXPECT_TRUE(Notes().empty());
    // Once the stopped coroutines are collected, no drops may be left pending in the host.
    host.Collect();
    EXPECT_EQ(host.PendingDrops(), 0u);
}

TEST_F(ScriptRoutinesTest, MisusedWaitsAndFailingCoroutinesReportErrors) {
    LogCapture log;
    FailureTally failures;
    // The step moves the error to a later frame, where no script caller is left to catch it, so
    // DoString itself returns normally.
    host.DoString("coroutine.start(function() coroutine.step() error('sunk') end)", "Stage");
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stage:1: sunk"));
    EXPECT_TRUE(log.Contains("stack traceback"));
    ASSERT_EQ(failures.Count(), 1);
    EXPECT_EQ(failures.Latest()->message, "Stage:1: sunk");
    EXPECT_EQ(failures.Latest()->traceback.rfind("stack traceback:", 0), 0u);

    // Gives the error's message, or "no error" when the code runs through, so an expected failure
    // that doesn't happen shows up in the comparison.
    auto failure = [&](const std::string& code) {
        try {
            host.DoString(code, "Stage");
        } catch (const ScriptError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure("coroutine.wait(1)"), "Stage:1: waits run only inside a coroutine");
    // Errors inside a coroutine end it, logged, as errors escaping any routine do.
    host.DoString("coroutine.start(function() coroutine.www(42) end)", "Stage");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stage:1: coroutine.www needs an engine operation"));
    // Unbinding the runner makes start itself fail, and that error does reach the caller.
    host.BindWaits({});
    EXPECT_NE(failure("coroutine.start(function() end)").find("no object to run on"),
              std::string::npos);
}

TEST_F(ScriptRoutinesTest, ScriptFunctionsWrapAsNativeRoutines) {
    ScriptFunction body =
        host.DoString("return function() Note('in') coroutine.step() Note('out') end")[0]
            .AsFunction();
    // The body runs up to its step inside StartRoutine, hence the note at frame 0. One frame later
    // it resumes, finishes, and the handle stops running.
    RoutineHandle handle = runner->StartRoutine(host.WrapRoutine(body));
    EXPECT_TRUE(handle.IsRunning());
    engine.RunFrames(1);
    EXPECT_FALSE(handle.IsRunning());
    auto notes = Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "in@0/0");
    EXPECT_EQ(notes[1].substr(0, 6), "out@1/");
}

}  // namespace
}  // namespace zindle::lua
