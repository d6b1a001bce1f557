/*
 * Checks callbacks crossing between scripts and native code in both directions: script functions
 * turned into std::function by MakeDelegate or by a bound method's parameter, and a native
 * std::function handed to scripts through ToScriptValue. The fixture binds Launcher and publishes
 * one instance as the global `launcher`; scripts store callbacks in it and the tests then invoke
 * them from the native side. Snippets report back by writing globals, so the fixture's one host
 * carries the outcome from callback to expectation.
 */
#include "platform/lua/Delegate.h"

#include <gtest/gtest.h>

#include "platform/lua/ScriptHost.h"

namespace zindle::lua {
namespace {

// Keeps native callbacks the way a gameplay component would.
struct Launcher {
    std::function<void()> onFire;
    std::function<void(int)> onHit;
    std::function<bool(int)> canFire;
    ScriptFunction callback;
};

class DelegateTest : public ::testing::Test {
  protected:
    DelegateTest() {
        host.Module(kGlobalModule)
            .Class<Launcher>("Launcher")
            .Method("SetOnFire", [](Launcher& l, std::function<void()> f) { l.onFire = f; })
            .Method("SetCanFire", [](Launcher& l, std::function<bool(int)> f) { l.canFire = f; })
            .Method("SetCallback", [](Launcher& l, ScriptFunction f) { l.callback = f; })
            .Method("Relay", [](Launcher&, std::function<int(int)> f) { return f(20); });
        host.SetGlobal("launcher", ScriptValue::FromShared(launcher));
    }

    ScriptFunction Function(const std::string& code) {
        // The code must be an expression that yields a function, since it is compiled behind
        // "return " and its first result is taken unchecked.
        return host.DoString("return " + code)[0].AsFunction();
    }

    ScriptHost host;
    // Initialised before the constructor body runs, so the pointer is already set when it is
    // published as a global.
    std::shared_ptr<Launcher> launcher = std::make_shared<Launcher>();
};

TEST_F(DelegateTest, ScriptFunctionsBecomeCallbacksOfEachShape) {
    auto fire = MakeDelegate<void()>(Function("function() Fired = (Fired or 0) + 1 end"));
    auto hit = MakeDelegate<void(int)>(Function("function(n) LastHit = n end"));
    auto flag = MakeDelegate<void(bool)>(Function("function(b) Flag = b end"));
    auto gate = MakeDelegate<bool()>(Function("function() return true end"));
    auto twice = MakeDelegate<int(int)>(Function("function(n) return n * 2 end"));
    auto silent = MakeDelegate<int(int)>(Function("function(n) end"));
    fire();
    fire();
    hit(7);
    flag(true);
    // The counter starts as nil: 0 + 1, then 1 + 1.
    EXPECT_EQ(host.GetGlobal("Fired").AsInteger(), 2);
    EXPECT_EQ(host.GetGlobal("LastHit").AsInteger(), 7);
    EXPECT_TRUE(host.GetGlobal("Flag").AsBool());
    EXPECT_TRUE(gate());
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(silent(1), 0);  // no result gives the default
}

TEST_F(DelegateTest, AbsentFunctionsGiveEmptyCallbacksAndReleasedOnesDoNothing) {
    EXPECT_FALSE(static_cast<bool>(MakeDelegate<void()>(ScriptFunction())));
    ScriptFunction function = Function("function() Ran = true end");
    auto callback = MakeDelegate<void()>(function);
    // The callback is not empty, yet it shares the released reference, so calling it does nothing
    // instead of throwing.
    function.Release();
    callback();
    EXPECT_TRUE(host.GetGlobal("Ran").IsNil());
}

TEST_F(DelegateTest, ScriptErrorsComeOutOfTheCallback) {
    auto callback = MakeDelegate<void(int)>(Function("function(n) error('hit ' .. n) end"));
    EXPECT_THROW(callback(3), ScriptError);
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(DelegateTest, BoundOperationsTakeScriptFunctionsAsCallbacks) {
    host.DoString(
        "launcher:SetOnFire(function() Shots = (Shots or 0) + 1 end)\n"
        "launcher:SetCanFire(function(n) return n > 2 end)\n"
        "launcher:SetCallback(function(a, b) Sum = a + b end)");
    launcher->onFire();
    EXPECT_EQ(host.GetGlobal("Shots").AsInteger(), 1);
    // The script's n > 2 gives false for 1 and true for 3.
    EXPECT_FALSE(launcher->canFire(1));
    EXPECT_TRUE(launcher->canFire(3));
    ASSERT_TRUE(launcher->callback.IsPresent());
    launcher->callback.Call(2, 3);
    EXPECT_EQ(host.GetGlobal("Sum").AsInteger(), 5);

    // Passing nil is how a script unhooks: it arrives as an empty std::function or an absent
    // ScriptFunction.
    host.DoString("launcher:SetOnFire(nil) launcher:SetCallback(nil)");
    EXPECT_FALSE(static_cast<bool>(launcher->onFire));
    EXPECT_FALSE(launcher->callback.IsPresent());
}

TEST_F(DelegateTest, NativeCallbacksReachScriptsAsFunctions) {
    int got = 0;
    std::function<int(int)> native = [&](int n) {
        got = n;
        return n + 1;
    };
    host.SetGlobal("native", ToScriptValue(native));
    EXPECT_EQ(host.DoString("return native(41)")[0].AsInteger(), 42);
    EXPECT_EQ(got, 41);
    // A script function handed to a bound operation that calls it at once.
    EXPECT_EQ(host.DoString("return launcher:Relay(function(n) return n + 1 end)")[0].AsInteger(),
              21);
    std::string message;
    try {
        host.DoString("native('x')", "Relay");
    } catch (const ScriptError& error) {
        message = error.what();
    }
    // rfind from position 0 can match only at the start, so this is a prefix test. "Relay" here is
    // the chunk name given to DoString, not the bound method.
    EXPECT_EQ(message.rfind("Relay:1: invalid arguments", 0), 0u) << message;
}

}  // namespace
}  // namespace zindle::lua
