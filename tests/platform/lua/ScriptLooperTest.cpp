/*
 * Runs a ScriptLooper on a scene object and checks that the engine's frames reach Lua functions
 * subscribed to UpdateBeat, LateUpdateBeat and FixedUpdateBeat. Each fixture test subscribes
 * through DoString, runs a number of frames and reads the results back from Lua globals. The host
 * has to be started before the looper attaches to it, and the last test pins that order. The
 * others cover subscribers that leave or fail in the middle of a beat, and a looper that is
 * stopped.
 */
#include "platform/lua/ScriptLooper.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace zindle::lua {
namespace {

class ScriptLooperTest : public ::testing::Test {
  protected:
    ScriptLooperTest() {
        // The reader must be in place before Start, which loads the scripts through it, and Attach
        // refuses a host that hasn't started.
        host.SetFileReader(ScriptHost::FolderReader(TOVRIN_SOURCE_DIR "/content/scripts"));
        host.Start();
        object = SceneObject::Create("GameManager");
        looper = object->AddComponent<ScriptLooper>();
        looper->Attach(host);
    }

    std::int64_t Count(const std::string& name) { return host.GetGlobal(name).AsInteger(); }

    // Declared first and so destroyed last, after the engine and the handles that work with it.
    ScriptHost host;
    Engine engine;  // 1/60 s frames
    Handle<SceneObject> object;
    Handle<ScriptLooper> looper;
};

TEST_F(ScriptLooperTest, BeatsArriveEveryFrameLateFrameAndPhysicsStep) {
    host.DoString(R"(
        Updates, Lates, Steps = 0, 0, 0
        UpdateBeat:Add(function(dt, unscaled) Updates = Updates + 1 LastDt = dt end)
        LateUpdateBeat:Add(function() Lates = Lates + 1 end)
        FixedUpdateBeat:Add(function(step) Steps = Steps + 1 LastStep = step end)
    )");
    // Six frames make 0.1 s, about five steps of 0.02 s. Rounding decides the exact number, so the
    // test compares with the engine's own count, and the check above zero keeps 0 == 0 from
    // passing.
    engine.RunFrames(6);
    EXPECT_EQ(Count("Updates"), 6);
    EXPECT_EQ(Count("Lates"), 6);
    EXPECT_EQ(Count("Steps"), static_cast<std::int64_t>(engine.GetTime().fixedStepCount()));
    EXPECT_GT(Count("Steps"), 0);
    EXPECT_NEAR(host.GetGlobal("LastDt").AsNumber(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(host.GetGlobal("LastStep").AsNumber(), 0.02, 1e-9);
}

TEST_F(ScriptLooperTest, SubscribersLeaveWithTheirOwnerAndFailuresStayContained) {
    LogCapture log;
    FailureTally failures;
    // The order matters: the broken subscriber sits between a and b, so b's tick in frame 1 shows
    // that an error doesn't cut the beat short. The last one removes a while the beat is being
    // delivered.
    host.DoString(R"(
        Calls = {}
        local a, b = {name = 'a'}, {name = 'b'}
        local function tick(self) Calls[#Calls + 1] = self.name end
        UpdateBeat:Add(tick, a)
        UpdateBeat:Add(function() error('broken subscriber') end)
        UpdateBeat:Add(tick, b)
        UpdateBeat:Add(function() UpdateBeat:Remove(tick, a) end)
        Leave = function() UpdateBeat:Remove(tick, b) end
    )");
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UpdateBeat:"));
    EXPECT_TRUE(log.Contains("broken subscriber"));
    // A failure of its own, its message and stack apart.
    ASSERT_EQ(failures.Count(), 1);
    EXPECT_EQ(failures.Latest()->message.find("stack traceback"), std::string::npos);
    EXPECT_NE(failures.Latest()->message.find("broken subscriber"), std::string::npos);
    // rfind with position 0 is a starts-with test: the traceback begins with its heading.
    EXPECT_EQ(failures.Latest()->traceback.rfind("stack traceback:", 0), 0u);
    engine.RunFrames(1);
    // Remove takes the same function and owner as Add; Leave keeps both as upvalues, since they
    // are locals of that chunk.
    host.FindFunction("Leave").Call();
    engine.RunFrames(1);
    std::vector<std::string> calls;
    for (const auto& call : host.GetGlobal("Calls").AsArray()) calls.push_back(call.AsString());
    // Frame 1: a and b; frame 2: b only (a left at the end of frame 1); frame 3: nobody.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
    // The broken subscriber and the remover are left: failing doesn't unsubscribe a function.
    EXPECT_EQ(host.DoString("return UpdateBeat:Count()")[0].AsInteger(), 2);
}

TEST_F(ScriptLooperTest, StoppedLooperDeliversNoMoreBeats) {
    host.DoString("Updates = 0 UpdateBeat:Add(function() Updates = Updates + 1 end)");
    engine.RunFrames(2);
    looper->Stop();
    EXPECT_FALSE(looper->IsAttached());
    engine.RunFrames(3);
    EXPECT_EQ(Count("Updates"), 2);
}

// Uses no fixture, because the fixture's host is already started.
TEST(ScriptLooperAttach, NeedsAStartedHost) {
    Engine engine;
    ScriptHost host;
    auto object = SceneObject::Create("GameManager");
    auto looper = object->AddComponent<ScriptLooper>();
    EXPECT_THROW(looper->Attach(host), std::logic_error);
}

}  // namespace
}  // namespace zindle::lua
