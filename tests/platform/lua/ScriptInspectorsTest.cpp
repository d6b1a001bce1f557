// The scripts' Profiler and Debugger on a bare host: call counts and stacks through plain,
// tail, coroutine and error-unwound calls; tracebacks and locals of the caller and of a
// suspended coroutine.

#include "platform/lua/ScriptInspectors.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "support/TempDir.h"

namespace zindle::lua {
namespace {

// Each test gets a fresh host with the inspectors registered on it. The host is never started, so
// nothing here can depend on the content scripts.
class ScriptInspectorsTest : public ::testing::Test {
  protected:
    ScriptInspectorsTest() { RegisterScriptInspectors(host, ""); }

    // The code must return a string as its first result; at(0) throws when it returns nothing.
    std::string Text(const std::string& code) {
        return host.DoString(code, "Test").at(0).AsString();
    }

    /// The calls column of the report's line for `function`; -1 when it has none.
    static long long CallsOf(const std::string& report, const std::string& function) {
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            // A report row is a whole number, two decimal columns, two spaces and then the name.
            // Headings and other lines don't match and are passed over.
            if (std::regex_match(line, match, std::regex(R"( *(\d+) +[\d.]+ +[\d.]+  (.*))")) &&
                match[2] == function) {
                return std::stoll(match[1]);
            }
        }
        return -1;
    }

    // Declared before the host, so it captures from before the host exists until after it is
    // destroyed.
    LogCapture log;
    ScriptHost host;
};

constexpr const char* kProfiled = R"(
local function inner(n) local s = 0 for i = 1, n do s = s + i end return s end
local function outer() for i = 1, 3 do inner(100) end end
local function tail() return inner(10) end
Profiler.Start()
running = Profiler.isRunning
outer() outer()
tail()
local co = coroutine.create(function() inner(5) coroutine.yield() inner(5) end)
coroutine.resume(co) coroutine.resume(co)
pcall(function() error("x") end)
outer()
Profiler.Stop()
)";

TEST_F(ScriptInspectorsTest,
       TheProfilerCountsCallsAndFoldsStacksThroughTailCallsCoroutinesAndErrors) {
    host.DoString(kProfiled, "Test");
    EXPECT_TRUE(host.GetGlobal("running").AsBool());
    EXPECT_FALSE(host.DoString("return Profiler.isRunning").at(0).AsBool());
    std::string report = Text("return Profiler.Report()");
    // inner runs 12 times: three calls of outer at 3 each make 9, the tail call 1 and the
    // coroutine 2, one on each side of its yield. Start has no row because it was entered before
    // counting began.
    const std::pair<const char*, long long> calls[] = {
        {"inner (Test:2)", 12}, {"outer (Test:3)", 3}, {"tail (Test:4)", 1},
        {"? (Test:9)", 1},      {"error [C]", 1},      {"Start [C]", -1}};
    for (const auto& [function, count] : calls) {
        EXPECT_EQ(CallsOf(report, function), count) << function << "\n" << report;
    }

    std::string folded = Text("return Profiler.Collapsed()");
    std::istringstream lines(folded);
    std::vector<std::string> stacks;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        // Stack names contain spaces, so the greedy first group runs to the last space; what
        // follows must be a weight above zero.
        ASSERT_TRUE(std::regex_match(line, match, std::regex(R"((.+) ([1-9]\d*))"))) << line;
        stacks.push_back(match[1]);
    }
    // Compares whole stacks, so finding "inner (Test:2)" means inner stood at the root, not merely
    // somewhere in a stack.
    auto has = [&](const std::string& stack) {
        return std::find(stacks.begin(), stacks.end(), stack) != stacks.end();
    };
    EXPECT_TRUE(has("outer (Test:3);inner (Test:2)")) << folded;
    EXPECT_TRUE(has("inner (Test:2)")) << "the tail call replaces its caller\n" << folded;
    EXPECT_TRUE(has("? (Test:9);inner (Test:2)")) << "a coroutine's own stack\n" << folded;
    EXPECT_TRUE(has("pcall [C];? (Test:11);error [C]")) << folded;
    // outer() runs after the failed pcall; if the error had left its frames open, that call would
    // be folded beneath them.
    for (const std::string& stack : stacks) {
        EXPECT_EQ(stack.find("error [C];"), std::string::npos) << "unwound frames are closed";
        EXPECT_EQ(stack.find("tail (Test:4);"), std::string::npos);
    }

    tovrin::test::TempDir out;
    std::string path = (out.Path() / "prof.folded").string();
    host.SetGlobal("path", ScriptValue(path));
    host.DoString("Profiler.WriteCollapsed(path)");
    EXPECT_EQ(out.Read("prof.folded"), folded);
    // The parent folder doesn't exist, so the write has to fail as a script error rather than pass
    // silently.
    host.SetGlobal("path", ScriptValue((out.Path() / "missing" / "prof.folded").string()));
    EXPECT_THROW(host.DoString("Profiler.WriteCollapsed(path)"), ScriptError);

    host.DoString("Profiler.Start() Profiler.Stop()");
    EXPECT_EQ(CallsOf(Text("return Profiler.Report()"), "inner (Test:2)"), -1) << "a new start";
}

TEST_F(ScriptInspectorsTest, TheDebuggerReadsTheCallersAndASuspendedCoroutinesStackAndLocals) {
    host.DoString(R"(
        local function where()
            local a, b = 1, "x"
            trace = Debugger.Traceback("msg")
            here = Debugger.Locals(1)
            beyond = Debugger.Locals(1000)
        end
        where()
        co = coroutine.create(function(p) local q = p + 1 coroutine.yield(q) end)
        coroutine.resume(co, 4)
        coTrace = Debugger.Traceback(co)
        coLocals = Debugger.Locals(co, 1)
        Debugger.Break("here"))",
                  "Test");
    EXPECT_EQ(
        Text("return trace"),
        "msg\nstack traceback:\n\tTest:4: in local 'where'\n\tTest:8: in main chunk\n\t[C]: in ?");
    EXPECT_EQ(Text("return here.a .. here.b"), "1x");
    // A level past the end of the stack gives nil, not an error.
    EXPECT_TRUE(host.DoString("return beyond == nil").at(0).AsBool());
    EXPECT_EQ(Text("return coTrace"),
              "stack traceback:\n\t[C]: in function 'coroutine.yield'\n\tTest:9: in function "
              "<Test:9>");
    // Level 1 of the suspended coroutine is its body, below the yield at level 0. There p is 4 and
    // q is 5, so 4 * 10 + 5 gives 45.
    EXPECT_EQ(Text("return coLocals.p * 10 + coLocals.q"), "45");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Debugger.Break: here\nstack traceback:\n\tTest:13: in main chunk"));
    EXPECT_NE(Text("local ok, e = pcall(Debugger.Locals, 'top') return e")
                  .find("the level is an integer"),
              std::string::npos);
}

}  // namespace
}  // namespace zindle::lua
