/*
 * Tests the host that runs the scripts: where it reads them from, how their failures surface,
 * which modules it offers, and its rules for starting, closing and threads. The fixture installs a
 * reader over an in-memory map, so DoFile, require, dofile and loadfile resolve names there, and a
 * record of requests shows what was asked for. DoString takes its code directly. The lifetime
 * tests work on hosts of their own, without that reader.
 */
#include "platform/lua/ScriptHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "platform/base/Log.h"
#include "support/TempDir.h"

namespace zindle::lua {
namespace {

// A host whose scripts come from an in-memory table, recording what the reader was asked for.
class ScriptHostTest : public ::testing::Test {
  protected:
    ScriptHostTest() {
        // The reader refers to scripts and asked, which are declared after host and so destroyed
        // before it; nothing may request a script while the host is being torn down.
        host.SetFileReader([this](const std::string& name) -> std::optional<std::string> {
            // Recorded before the lookup, so names that are not found are listed too.
            asked.push_back(name);
            auto it = scripts.find(name);
            if (it == scripts.end()) return std::nullopt;
            return it->second;
        });
    }

    // Turns a ScriptError into its message and lets other exceptions through; "no error" makes a
    // missing failure readable in a comparison.
    std::string ErrorOf(const std::function<void()>& run) {
        try {
            run();
        } catch (const ScriptError& error) {
            return error.what();
        }
        return "no error";
    }

    ScriptHost host;
    std::map<std::string, std::string> scripts;
    std::vector<std::string> asked;
};

TEST_F(ScriptHostTest, DoFileRunsTheScriptTheReaderGivesForTheName) {
    scripts["Logic/Game"] = "Game = { loaded = true }";
    host.DoFile("Logic/Game");
    EXPECT_EQ(asked, std::vector<std::string>{"Logic/Game"});
    EXPECT_TRUE(host.GetGlobal("Game.loaded").AsBool());
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(ScriptHostTest, ScriptFailuresComeOutAsScriptErrorsNamingFileAndLine) {
    scripts["Broken"] = "local x = = 1";
    scripts["Fails"] = "\n\nerror('stage lost')";
    EXPECT_EQ(ErrorOf([&] { host.DoFile("Logic/Missing"); }),
              "cannot open Logic/Missing: No such file or directory");
    // Checks the start alone, because the rest is the Lua parser's own wording.
    EXPECT_EQ(ErrorOf([&] { host.DoFile("Broken"); }).rfind("Broken:1:", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { host.DoFile("Fails"); }), "Fails:3: stage lost");
    EXPECT_EQ(ErrorOf([&] {
                  host.DoString("return nil + 1", "inline");
              }).rfind("inline:1: attempt to perform arithmetic", 0),
              0u);
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(ScriptHostTest, ScriptErrorCarriesTheScriptTraceback) {
    scripts["Deep"] = "local function inner() error('deep') end\nfunction Outer() inner() end";
    host.DoFile("Deep");
    try {
        host.FindFunction("Outer").Call();
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_NE(error.Traceback().find("Deep:1"), std::string::npos) << error.Traceback();
        EXPECT_NE(error.Traceback().find("Deep:2"), std::string::npos) << error.Traceback();
    }
    EXPECT_EQ(host.StackDepth(), 0);
    // The same call from inside a native function a script called, whose frame holds values.
    std::string nested;
    // Caught inside the native function, so the error does not reach the script that called it.
    // The two arguments are there to occupy its frame while the failing call is made above them.
    host.Module(kGlobalModule).Function("CallOuter", [&](const std::string&, int) {
        try {
            host.FindFunction("Outer").Call();
        } catch (const ScriptError& error) {
            nested = error.Traceback();
        }
    });
    host.DoString("CallOuter('first', 2)");
    EXPECT_NE(nested.find("Deep:1"), std::string::npos) << nested;
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(ScriptHostTest, RequireReadsDottedModulesThroughTheReaderOnce) {
    // A required chunk receives its module name as `...`, and Loads counts how often the chunk
    // ran. Two requires must give one run and the same table.
    scripts["Common/stdlib/list"] = "Loads = (Loads or 0) + 1\nreturn { name = ... }";
    auto results = host.DoString(
        "local a = require('Common.stdlib.list')\n"
        "local b = require('Common.stdlib.list')\n"
        "return a == b, a.name, Loads");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].AsBool());
    EXPECT_EQ(results[1].AsString(), "Common.stdlib.list");
    EXPECT_EQ(results[2].AsInteger(), 1);
    // The dots became slashes, and the second require did not go back to the reader.
    EXPECT_EQ(asked, std::vector<std::string>{"Common/stdlib/list"});

    std::string missing = ErrorOf([&] { host.DoString("require('No.Such')"); });
    EXPECT_NE(missing.find("module 'No.Such' not found"), std::string::npos) << missing;
    // The message names the module as written and also the path form that was tried.
    EXPECT_NE(missing.find("no script 'No/Such'"), std::string::npos) << missing;
}

TEST_F(ScriptHostTest, DofileAndLoadfileFromScriptsGoThroughTheReader) {
    scripts["Version"] = "return 42";
    // loadfile reports a missing script as nil plus a message, whereas dofile raises an error.
    // loadfile also just compiles, so the extra () is what runs Version.
    auto results = host.DoString(
        "local f, missing = loadfile('Nope')\n"
        "return dofile('Version'), loadfile('Version')(), f, missing");
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].AsInteger(), 42);
    EXPECT_EQ(results[1].AsInteger(), 42);
    EXPECT_TRUE(results[2].IsNil());
    EXPECT_EQ(results[3].AsString(), "cannot open Nope: No such file or directory");
    EXPECT_EQ(ErrorOf([&] { host.DoString("dofile('Nope')"); }),
              "cannot open Nope: No such file or directory");
}

TEST_F(ScriptHostTest, NativeModulesAreLoadedAndWork) {
    // The plain cjson raises on broken input, so it is called through pcall, while cjson.safe
    // returns nil and a message. The lpeg pattern captures the leading run of digits, which is
    // "123" from '123abc'.
    auto results = host.DoString(R"(
        local cjson, safe = require('cjson'), require('cjson.safe')
        local lpeg, socket = require('lpeg'), require('socket.core')
        local decoded = cjson.decode('{"hp":9007199254740993,"name":"boss"}')
        local ok = pcall(cjson.decode, '{broken')
        local value, err = safe.decode('{broken')
        local digits = lpeg.C(lpeg.R('09')^1)
        return cjson.encode({1, 2, 3}), decoded.name, ok, value, type(err),
               digits:match('123abc'), type(socket.gettime()), type(socket.tcp),
               package.loaded['bit'] == require('bit')
    )");
    ASSERT_EQ(results.size(), 9u);
    EXPECT_EQ(results[0].AsString(), "[1,2,3]");
    EXPECT_EQ(results[1].AsString(), "boss");
    EXPECT_FALSE(results[2].AsBool());
    EXPECT_TRUE(results[3].IsNil());
    EXPECT_EQ(results[4].AsString(), "string");
    EXPECT_EQ(results[5].AsString(), "123");
    EXPECT_EQ(results[6].AsString(), "number");
    EXPECT_EQ(results[7].AsString(), "function");
    EXPECT_TRUE(results[8].AsBool());
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(ScriptHostTest, BindingModulesExistFromTheStart) {
    // Read without a require and before the test registers anything, so these tables must come
    // with a new host.
    auto results = host.DoString(
        "return type(ZindleEngine.UI), type(ZindleEngine.EventSystems), type(Quellan), "
        "type(ZindleTween), type(ZindleSkeleton)");
    for (const auto& result : results) EXPECT_EQ(result.AsString(), "table");
}

TEST_F(ScriptHostTest, BitModuleHasThirtyTwoBitSemantics) {
    struct Case {
        const char* expression;
        std::int64_t expected;
    };
    // Results are signed 32-bit: 0xffffffff reads as -1, and 2^32 + 5 wraps to 5. Shift counts are
    // taken modulo 32, so 33 shifts by 1. rshift fills with zeros (-1 by 28 leaves 15), while
    // arshift keeps the sign (-256 by 4 is -16). ror moves the low bit of 3 to the top, giving
    // 0x80000001, or INT32_MIN + 1. Fractions are rounded, not cut: 2.6 counts as 3.
    const Case cases[] = {
        {"bit.tobit(0xffffffff)", -1},
        {"bit.tobit(2^32 + 5)", 5},
        {"bit.band(0xff00, 0x0ff0, 0xfff0)", 0x0f00},
        {"bit.bor(1, 2, 4)", 7},
        {"bit.bxor(0xff, 0x0f)", 0xf0},
        {"bit.bnot(0)", -1},
        {"bit.lshift(1, 31)", INT32_MIN},
        {"bit.lshift(1, 33)", 2},
        {"bit.rshift(-1, 28)", 15},
        {"bit.arshift(-256, 4)", -16},
        {"bit.rol(0x80000001, 1)", 3},
        {"bit.ror(3, 1)", INT32_MIN + 1},
        {"bit.bswap(0x12345678)", 0x78563412},
        {"bit.band(2.6, 0xff)", 3},
    };
    for (const auto& c : cases) {
        auto results =
            host.DoString(std::string("local bit = require('bit') return ") + c.expression);
        ASSERT_EQ(results.size(), 1u) << c.expression;
        // A float of equal value would not do, since scripts can tell the two number kinds apart.
        EXPECT_EQ(results[0].GetKind(), ScriptValue::Kind::Integer) << c.expression;
        EXPECT_EQ(results[0].AsInteger(), c.expected) << c.expression;
    }
    // Eight digits by default; a negative count asks for upper case, and a short count keeps the
    // lowest digits, so 0x1234 with 2 gives "34".
    auto hex = host.DoString(
        "local bit = require('bit') return bit.tohex(255), bit.tohex(-1, -4), bit.tohex(0x1234, "
        "2)");
    EXPECT_EQ(hex[0].AsString(), "000000ff");
    EXPECT_EQ(hex[1].AsString(), "FFFF");
    EXPECT_EQ(hex[2].AsString(), "34");
}

TEST_F(ScriptHostTest, FindFunctionReusesTheReferenceAndLogsNamesThatDoNotResolve) {
    host.DoString("Game = { OnInitOK = function() return 'ok' end, Count = 3 }");
    ScriptFunction first = host.FindFunction("Game.OnInitOK");
    std::size_t held = host.HeldReferences();
    ScriptFunction second = host.FindFunction("Game.OnInitOK");
    EXPECT_TRUE(first.IsPresent());
    EXPECT_EQ(host.HeldReferences(), held);  // no new reference for the same name
    EXPECT_TRUE(first == second);

    LogCapture log;
    // Game.Count exists but is a number, so it counts as not found. Nothing.At.All must stop at
    // the first missing table without raising an error, and the empty name is absent too.
    for (const char* name : {"Game.Missing", "Game.Count", "Nothing.At.All", ""}) {
        EXPECT_FALSE(host.FindFunction(name).IsPresent()) << name;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Lua function Game.Missing not exists"));
    EXPECT_TRUE(log.Contains("Lua function Game.Count not exists"));
    EXPECT_TRUE(log.Contains("Lua function Nothing.At.All not exists"));

    // A replaced function is looked up afresh rather than served stale.
    host.DoString("Game.OnInitOK = function() return 'new' end");
    auto results = host.FindFunction("Game.OnInitOK").CallForResults();
    EXPECT_EQ((*results)[0].AsString(), "new");
}

TEST_F(ScriptHostTest, StartRunsTheBaseScriptThenTheHooksOnce) {
    scripts[ScriptHost::kBaseScript] = "BaseRuns = (BaseRuns or 0) + 1";
    int hookRuns = 0;
    host.AddStartHook([&] { ++hookRuns; });
    EXPECT_FALSE(host.IsStarted());
    host.Start();
    // The second Start must do nothing, which is why both counters stay at 1.
    host.Start();
    EXPECT_TRUE(host.IsStarted());
    EXPECT_EQ(host.GetGlobal("BaseRuns").AsInteger(), 1);
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(ScriptHostTest, StartFailsWhenTheBaseScriptIsMissing) {
    // The map is empty here, so the reader finds nothing. A failed start must leave the host not
    // started.
    EXPECT_EQ(ErrorOf([&] { host.Start(); }), "cannot open ZindleBase: No such file or directory");
    EXPECT_FALSE(host.IsStarted());
}

TEST(ScriptHostLifetime, CloseBeforeAnyScriptAndTwiceIsSafe) {
    ScriptHost host;
    int closeHooks = 0;
    host.AddCloseHook([&] { ++closeHooks; });
    host.Close();
    host.Close();
    EXPECT_FALSE(host.IsOpen());
    // The second Close is a no-op and does not run the hooks again.
    EXPECT_EQ(closeHooks, 1);
    // A closed host refuses the call with a logic_error before the chunk can run.
    EXPECT_THROW(host.DoString("x = 1"), std::logic_error);
}

TEST(ScriptHostLifetime, ClosingFromInsideAScriptCallIsRefused) {
    ScriptHost host;
    // CloseHost runs while DoString is still executing, and closing then would destroy the runtime
    // beneath the running call. The refusal travels back through the script, which is how it gains
    // the "Boot:1:" prefix.
    host.Module(kGlobalModule).Function("CloseHost", [&host] { host.Close(); });
    try {
        host.DoString("CloseHost()", "Boot");
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Boot:1: the script host cannot close from inside a script call");
    }
    // The refused Close must leave the host usable, not half closed.
    EXPECT_TRUE(host.IsOpen());
}

TEST(ScriptHostLifetime, UseOffTheCreatingThreadIsRefused) {
    ScriptHost host;
    host.DoString("function F() end");
    ScriptFunction function = host.FindFunction("F");
    // Plain bools are enough: join() orders the thread's writes before the reads below.
    bool hostRefused = false;
    bool callRefused = false;
    std::thread([&] {
        // The exceptions have to be caught inside the thread, because one escaping from it would
        // end the process.
        try {
            host.DoString("x = 1");
        } catch (const std::logic_error&) {
            hostRefused = true;
        }
        try {
            // The function was made on the creating thread, but calling it enters the runtime, so
            // the same rule applies.
            function.Call();
        } catch (const std::logic_error&) {
            callRefused = true;
        }
    }).join();
    EXPECT_TRUE(hostRefused);
    EXPECT_TRUE(callRefused);
}

TEST(ScriptHostLifetime, FolderReaderReadsLooseScripts) {
    tovrin::test::TempDir dir;
    dir.Write("Logic/Game.lua", "return 'game'");
    dir.Write("Main.lua", "return 'main'");
    auto reader = ScriptHost::FolderReader(dir.Path());
    // The extension is optional: this name finds Logic/Game.lua, and the next one already ends in
    // .lua and is found as it stands.
    EXPECT_EQ(reader("Logic/Game"), "return 'game'");
    EXPECT_EQ(reader("Main.lua"), "return 'main'");
    // Logic exists only as a folder, and that counts as missing, not as an empty script.
    EXPECT_EQ(reader("Logic"), std::nullopt);
    EXPECT_EQ(reader("Missing"), std::nullopt);
}

}  // namespace
}  // namespace zindle::lua
