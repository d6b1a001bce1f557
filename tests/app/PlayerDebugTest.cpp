// The script debugger as an editor meets it: the real player on a small source tree, driven by a
// debug-protocol client over its loopback port.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "support/BackgroundCommand.h"
#include "support/ContentFixture.h"
#include "support/DapClient.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

using nlohmann::json;

// Runs the player as a separate process on a generated script tree and checks what a debug client
// sees of it. Each test writes scripts/Logic/Game.lua, calls Start, and sends configurationDone to
// let the held scripts run. From then on it alternates between awaiting a "stopped" event,
// inspecting frames and variables, and resuming. The helpers talk through the client that Start
// creates, so none of them that sends a request may be called before it.
class PlayerDebugTest : public ::testing::Test {
  protected:
    PlayerDebugTest() {
        content.Write("scripts/Main.lua", "function Main() end\n");
        content.Write("scripts/Version.lua",
                      "Version = { GetVersion = function() return 1 end }\n");
    }

    // Starts the player held until a client is configured; connects that client.
    DapClient& Start(const std::string& extra = "") {
        // Port 0 lets the system choose a free port, so test runs don't collide; the real number
        // has to be read from the player's log. The cache folder is redirected to a temporary one.
        player = std::make_unique<BackgroundCommand>(
            "env XDG_CACHE_HOME=" + Quoted(cache.Str()) + " " + Quoted(kPlayer) + " " +
            Quoted(content.Source().Str()) + " --headless --debug-port 0 --debug-wait " + extra);
        const std::regex listening("Debugger: listening on 127\\.0\\.0\\.1:(\\d+)");
        std::smatch match;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string out;
        // The match keeps iterators into the searched string, so each new output is stored in
        // `out`, which outlives the use of match[1] below.
        while (!std::regex_search(out = player->Out(), match, listening)) {
            // A zero wait only polls: a player that has already exited is reported at once instead
            // of after the 20 seconds.
            if (player->Wait(std::chrono::milliseconds(0)) ||
                std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the player did not listen: " + player->Err());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        client = std::make_unique<DapClient>(std::stoi(match[1].str()));
        // The handshake stops short of configurationDone, which is left to the test so that it can
        // set breakpoints before any script runs.
        EXPECT_TRUE(client->Request("initialize", {{"adapterID", "test"}})["success"]);
        client->AwaitEvent("initialized");
        client->Request("attach");
        return *client;
    }
    // In the debug protocol this request replaces all breakpoints of the source, so a second call
    // drops the line set by the first.
    json SetBreakpoint(int line) {
        return client->Request("setBreakpoints",
                               {{"source", {{"path", ScriptPath()}}},
                                {"breakpoints", json::array({{{"line", line}}})}});
    }
    std::string ScriptPath() const { return content.Source().Str() + "/scripts/Logic/Game.lua"; }
    json Frames() {
        return client->Request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
    }
    // The variables of the frame's scope (0: locals, 1: upvalues), by name.
    std::map<std::string, json> Scope(int frameId, int scope = 0) {
        const json scopes = client->Request("scopes", {{"frameId", frameId}})["body"]["scopes"];
        return Members(scopes[scope]["variablesReference"].get<int>());
    }
    // A reference is good only while the player stays stopped; fetch it again after each step.
    std::map<std::string, json> Members(int reference) {
        std::map<std::string, json> named;
        const json response = client->Request("variables", {{"variablesReference", reference}});
        for (const auto& variable : response["body"]["variables"])
            named[variable["name"].get<std::string>()] = variable;
        return named;
    }
    // Returns only after the next stop, so the caller can read frames straight away. A step that
    // runs to the end of the program has no such stop.
    json Step(const std::string& command) {
        EXPECT_TRUE(client->Request(command, {{"threadId", 1}})["success"]) << command;
        return client->AwaitEvent("stopped")["body"];
    }

    // Members are destroyed in reverse order: the client first, then the player, and the folders
    // the player uses last.
    ContentFixture content;
    TempDir cache;
    std::unique_ptr<BackgroundCommand> player;
    std::unique_ptr<DapClient> client;
};

TEST_F(PlayerDebugTest, StopsAtABreakpointInTheBootReadsLocalsStepsAndRunsToTheEnd) {
    content.Write("scripts/Logic/Game.lua",
                  "Game = {}\n"
                  "local function Add(a, b)\n"
                  "    local sum = a + b\n"
                  "    return sum\n"
                  "end\n"
                  "function Game.OnInitOK()\n"
                  "    local count = 41\n"
                  "    local box = { size = 3, 'first' }\n"
                  "    count = Add(count, 1)\n"
                  "    Quellan.Util.Log('count is ' .. count)\n"
                  "end\n");
    // The frame limit lets the player end by itself, which the exit checks at the end rely on.
    DapClient& dap = Start("--frames 60");
    const json set = SetBreakpoint(9);
    EXPECT_TRUE(set["body"]["breakpoints"][0]["verified"]) << set;
    dap.Request("configurationDone");

    EXPECT_EQ(dap.AwaitEvent("stopped")["body"]["reason"], "breakpoint");
    json frames = Frames();
    EXPECT_EQ(frames[0]["line"], 9);
    EXPECT_EQ(frames[0]["source"]["path"], ScriptPath()) << "the path in the source tree";
    const int frame = frames[0]["id"];
    auto locals = Scope(frame);
    EXPECT_EQ(locals["count"]["value"], "41");
    EXPECT_EQ(locals["count"]["type"], "number");
    ASSERT_GT(locals["box"]["variablesReference"].get<int>(), 0) << "a table expands";
    auto box = Members(locals["box"]["variablesReference"]);
    EXPECT_EQ(box["size"]["value"], "3");
    EXPECT_EQ(box["[1]"]["value"], "\"first\"");
    EXPECT_EQ(Scope(frame, 1).count("Add"), 1u) << "the upvalue Add";
    // 41 * 2 + 3 = 85: the expression sees the locals of the given frame.
    const json sum =
        dap.Request("evaluate", {{"expression", "count * 2 + box.size"}, {"frameId", frame}});
    EXPECT_EQ(sum["body"]["result"], "85") << sum;
    // Indexing the undefined global fails the request but not the session, as the steps below go
    // on from the same stop.
    const json failed =
        dap.Request("evaluate", {{"expression", "nothing.here"}, {"frameId", frame}});
    EXPECT_FALSE(failed["success"]);
    EXPECT_NE(failed["message"].get<std::string>().find("nil value"), std::string::npos) << failed;

    EXPECT_EQ(Step("stepIn")["reason"], "step");
    frames = Frames();
    EXPECT_EQ(frames[0]["name"], "Add");
    EXPECT_EQ(frames[0]["line"], 3);
    EXPECT_EQ(frames[1]["line"], 9);
    EXPECT_EQ(Scope(frames[0]["id"])["a"]["value"], "41");
    Step("next");
    EXPECT_EQ(Frames()[0]["line"], 4);
    Step("stepOut");
    EXPECT_EQ(Frames()[0]["line"], 10) << "back in the caller, past the call's line";
    EXPECT_EQ(Scope(Frames()[0]["id"])["count"]["value"], "42");

    dap.Request("continue", {{"threadId", 1}});
    EXPECT_EQ(dap.AwaitEvent("exited")["body"]["exitCode"], 0);
    EXPECT_NE(dap.output.find("count is 42"), std::string::npos) << "the log as output events";
    EXPECT_EQ(player->Wait(std::chrono::seconds(20)), 0) << player->Err();
}

TEST_F(PlayerDebugTest, RoutinesStopAtBreakpointsAndErrorsAndARunningGamePauses) {
    // The routine and the beat's subscriber both idle until the global Go is set. Failed is set
    // before the error is raised, so the subscriber fails in one frame only.
    content.Write("scripts/Logic/Game.lua",
                  "Game = {}\n"
                  "function Game.OnInitOK()\n"
                  "    coroutine.start(function()\n"
                  "        local inside = 7\n"
                  "        while not Go do coroutine.step() end\n"
                  "        inside = inside + 1\n"
                  "        error('boom ' .. inside)\n"
                  "    end)\n"
                  "    UpdateBeat:Add(function()\n"
                  "        if Go and not Failed then Failed = true; error('the beat fails') end\n"
                  "    end)\n"
                  "    Quellan.Util.Log('the routine waits')\n"
                  "end\n");
    // Without a frame limit the game runs until the script call to Quit below.
    DapClient& dap = Start();
    dap.Request("configurationDone");
    // Set once the routine runs, so it did not start with the hook: it gets it as it resumes.
    dap.AwaitOutput("the routine waits");
    SetBreakpoint(6);
    EXPECT_TRUE(dap.Request("pause", {{"threadId", 1}})["success"]);
    EXPECT_EQ(dap.AwaitEvent("stopped")["body"]["reason"], "pause");
    // Setting the global while paused releases both waiting functions once the game continues.
    EXPECT_TRUE(dap.Request("evaluate", {{"expression", "Go = true"}, {"frameId", 0}})["success"]);
    dap.Request("continue", {{"threadId", 1}});

    // A frame beat's subscriber fails: caught and logged by the base script, stopped at first.
    const json beat = dap.AwaitEvent("stopped")["body"];
    EXPECT_EQ(beat["reason"], "exception");
    EXPECT_NE(beat["text"].get<std::string>().find("the beat fails"), std::string::npos) << beat;
    // The failing line need not be the top frame, as the error is raised inside a called function,
    // so the whole stack is searched.
    bool atBeat = false;
    for (const auto& frame : Frames()) atBeat = atBeat || frame["line"] == 10;
    EXPECT_TRUE(atBeat);
    dap.Request("continue", {{"threadId", 1}});

    EXPECT_EQ(dap.AwaitEvent("stopped")["body"]["reason"], "breakpoint");
    json frames = Frames();
    EXPECT_EQ(frames[0]["line"], 6);
    EXPECT_EQ(Scope(frames[0]["id"])["inside"]["value"], "7");
    bool label = false;
    for (const auto& frame : frames)
        label = label || frame.value("presentationHint", "") == "label";
    EXPECT_TRUE(label) << "the routine's frames, then where it was resumed from: " << frames;

    dap.Request("continue", {{"threadId", 1}});
    const json error = dap.AwaitEvent("stopped")["body"];
    EXPECT_EQ(error["reason"], "exception");
    EXPECT_NE(error["text"].get<std::string>().find("boom 8"), std::string::npos) << error;
    frames = Frames();
    bool atRaise = false;
    for (const auto& frame : frames) atRaise = atRaise || frame["line"] == 7;
    EXPECT_TRUE(atRaise) << "the raising line is on the stack: " << frames;

    dap.Request("continue", {{"threadId", 1}});
    // That this pause succeeds shows the game still running after the routine's error.
    EXPECT_TRUE(dap.Request("pause", {{"threadId", 1}})["success"]);
    EXPECT_EQ(dap.AwaitEvent("stopped")["body"]["reason"], "pause");
    // A statement runs too: the game quits at the end of this frame.
    EXPECT_TRUE(dap.Request("evaluate", {{"expression", "ZindleEngine.Application.Quit()"},
                                         {"frameId", 1}})["success"]);
    dap.Request("continue", {{"threadId", 1}});
    EXPECT_EQ(dap.AwaitEvent("exited")["body"]["exitCode"], 3) << "script errors were logged";
    dap.AwaitEvent("terminated");
    EXPECT_EQ(player->Wait(std::chrono::seconds(20)), 3) << player->Err();
    EXPECT_NE(dap.output.find("boom 8"), std::string::npos) << "the errors are still logged";
    EXPECT_NE(dap.output.find("UpdateBeat: Logic/Game:10: the beat fails"), std::string::npos)
        << dap.output;
}

TEST_F(PlayerDebugTest, ABreakpointHoldsAgainOnceTheScriptsProfilerHasStopped) {
    // The profiler takes the runtime's hook while it runs and drops it when it stops.
    content.Write("scripts/Logic/Game.lua",
                  "Game = {}\n"
                  "function Game.OnInitOK()\n"
                  "    Profiler.Start()\n"
                  "    Profiler.Stop()\n"
                  "    UpdateBeat:Add(function()\n"
                  "        local beat = 'on'\n"
                  "    end)\n"
                  "end\n");
    DapClient& dap = Start("--frames 600");
    SetBreakpoint(6);
    dap.Request("configurationDone");
    EXPECT_EQ(dap.AwaitEvent("stopped")["body"]["reason"], "breakpoint");
    EXPECT_EQ(Frames()[0]["line"], 6);
    // Sent while stopped at the breakpoint, without a continue: the exit code shows that the
    // player is not left held when its client goes.
    dap.Request("disconnect");
    EXPECT_EQ(player->Wait(std::chrono::seconds(20)), 0) << player->Err();
}

}  // namespace
}  // namespace tovrin::test
