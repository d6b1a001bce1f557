/*
 * Checks how script names resolve to bundle entries and how the script manager starts, runs files,
 * calls functions by name, reclaims references and shuts down. Start packs small Lua sources into
 * bundles, copies them below the persistent data folder, registers the manager with the facade and
 * calls InitStart, which runs the main script. Tests then reach the Lua state through the
 * manager's host and judge results by globals, returned values or the captured log. SetUp makes
 * just the host object, so a test can lay out other content or close a manager that was not
 * started.
 */
#include "script/LuaManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>

#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "core/Util.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "script/LuaLoader.h"
#include "support/ContentFixture.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using zindle::lua::ScriptValue;

TEST(LuaLoaderTest, ScriptNamesMapToBundleEntries) {
    struct Case {
        const char* name;
        const char* bundle;
        const char* entry;
    };
    // The last slash splits a name: the folders before it are lower-cased and joined to "lua" with
    // underscores, and the rest gets ".lua.bytes", without doubling a ".lua" that is already
    // there. "Common/stdlib/list" thus gives "lua_common_stdlib" and "list.lua.bytes". A slash at
    // position 0 does not split, so "/Rooted" stays whole in "lua".
    const Case cases[] = {
        {"Main.lua", "lua", "Main.lua.bytes"},
        {"Version", "lua", "Version.lua.bytes"},
        {"Logic/Game", "lua_logic", "Game.lua.bytes"},
        {"Common/stdlib/list", "lua_common_stdlib", "list.lua.bytes"},
        {"/Rooted", "lua", "/Rooted.lua.bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = LuaLoader::EntryFor(c.name);
        EXPECT_EQ(entry.bundleKey, c.bundle);
        EXPECT_EQ(entry.entryName, c.entry);
    }
    // The reverse direction: folder and extension are dropped and the case is lowered, so a bundle
    // file named "Lua_Logic" gets the same key that EntryFor derives from "Logic/Game".
    EXPECT_EQ(LuaLoader::BundleKeyOf("lua/lua_3rd_cjson.zindle3d"), "lua_3rd_cjson");
    EXPECT_EQ(LuaLoader::BundleKeyOf("lua/Lua_Logic.zindle3d"), "lua_logic");
}

// A script manager on the data folder of a packed content tree.
class LuaManagerTest : public test::SystemFixture {
  protected:
    // `damage` receives the path of the misc bundle after the copy and before the manager is
    // registered, so the manager meets the broken file from the beginning.
    void Start(bool withMisc = true, const std::function<void(const fs::path&)>& damage = {}) {
        // `started` is set inside Main, so it proves that Main was called and not merely that the
        // file was loaded.
        content.Write("scripts/Main.lua", "function Main() started = true end\n");
        content.Write("scripts/Logic/Game.lua",
                      "Game = { OnInitOK = function() Game.called = (Game.called or 0) + 1 end,\n"
                      "         Sum = function(a, b) return a + b, 'done' end }\n");
        content.Write("scripts/Common/stdlib/list.lua", "return { size = 3 }\n");
        content.Write("scripts/Misc/Extra.lua", "extra = true\n");
        content.Pack();
        // A recursive copy without an overwrite option fails on files that already exist, so a
        // test that calls Start twice has to empty the target first.
        fs::copy(content.AppData().Path() / "StreamingAssets", persistentData.Path() / "tovrin",
                 fs::copy_options::recursive);
        if (!withMisc) fs::remove(persistentData.Path() / "tovrin/lua/lua_misc.zindle3d");
        if (damage) damage(persistentData.Path() / "tovrin/lua/lua_misc.zindle3d");
        AppFacade::Instance().AddManager<LuaManager>(ManagerName::Lua);
        scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        scripts->InitStart();
    }
    // Usable between Start and Close; outside that span Host() is null and must not be
    // dereferenced.
    zindle::lua::ScriptHost& host() { return *scripts->Host(); }

    // Managers become components of this object, so it has to exist before AddManager is called.
    void SetUp() override { MakeHostObject(); }

    test::ContentFixture content;
    // Empty until Start, and empty again once the object that carries the manager is destroyed.
    zindle::Handle<LuaManager> scripts;
};

TEST_F(LuaManagerTest, StartRunsMainAndScriptsComeFromTheirBundles) {
    Start();
    EXPECT_TRUE(host().GetGlobal("started").AsBool());
    scripts->DoFile("Logic/Game");
    EXPECT_FALSE(host().GetGlobal("Game").IsNil());
    // `require` separates folders with dots where DoFile uses slashes; both lead to the same kind
    // of bundle entry, here "list.lua.bytes" in "lua_common_stdlib".
    auto list = host().DoString("return require('Common.stdlib.list').size");
    EXPECT_EQ(list.at(0).AsInteger(), 3);
    scripts->DoFile("Misc/Extra");
    EXPECT_TRUE(host().GetGlobal("extra").AsBool());
}

TEST_F(LuaManagerTest, AMissingBundleOnlyLosesItsOwnScripts) {
    Start(false);
    EXPECT_TRUE(host().GetGlobal("started").AsBool());
    try {
        // The start has already succeeded, so the loss shows up here, when a script from the
        // absent bundle is requested. The error names the script as it was asked for, not the
        // bundle.
        scripts->DoFile("Misc/Extra");
        FAIL() << "a script of a missing bundle ran";
    } catch (const zindle::lua::ScriptError& error) {
        EXPECT_NE(
            std::string(error.what()).find("cannot open Misc/Extra: No such file or directory"),
            std::string::npos)
            << error.what();
    }
}

TEST_F(LuaManagerTest, ADamagedBundleIsLoggedWithItsNameAndCause) {
    // Unlike a missing bundle, both cases leave something at the bundle's path that cannot be read
    // as one.
    const std::pair<std::string, std::function<void(const fs::path&)>> damages[] = {
        {"truncated", [](const fs::path& bundle) { fs::resize_file(bundle, 10); }},
        {"a folder",
         [](const fs::path& bundle) {
             // The file has to go first, because a directory cannot be created over a regular file
             // of the same name.
             fs::remove(bundle);
             fs::create_directories(bundle);
         }},
    };
    for (const auto& [damage, apply] : damages) {
        SCOPED_TRACE(damage);
        // Without this, the error logged in the first round would satisfy the check in the second.
        log.Clear();
        // The handle is empty in the first round; in the second, the earlier manager is closed
        // before its files are removed.
        if (scripts) scripts->Close();
        fs::remove_all(persistentData.Path() / "tovrin");
        Start(true, apply);
        // The expected text stops after the colon: a cause follows it, but its wording differs
        // with the damage and is not pinned.
        EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "cannot open the script bundle " +
                                                              persistentData.Str() +
                                                              "/tovrin/lua/lua_misc.zindle3d: "));
        EXPECT_TRUE(host().GetGlobal("started").AsBool());
    }
}

TEST_F(LuaManagerTest, CallsByNameReturnResultsOrNothing) {
    Start();
    scripts->DoFile("Logic/Game");
    // A function that returns nothing looks the same to the caller as a missing one, so the
    // counter in `Game.called` has to show that the call took place.
    EXPECT_FALSE(Util::CallMethod("Game", "OnInitOK", {}).has_value());
    EXPECT_EQ(host().GetGlobal("Game.called").AsInteger(), 1);

    // Both results come back in order: 2 + 3.5 = 5.5, then "done". The integer and the float
    // argument mix as in plain Lua arithmetic.
    auto results = Util::CallMethod("Game", "Sum", {ScriptValue(2), ScriptValue(3.5)});
    ASSERT_TRUE(results);
    EXPECT_DOUBLE_EQ(results->at(0).AsNumber(), 5.5);
    EXPECT_EQ(results->at(1).AsString(), "done");

    // A missing function is logged and yields no value; it does not throw.
    EXPECT_FALSE(scripts->CallFunction("Game.Nothing", {}).has_value());
    EXPECT_TRUE(log.Contains("Lua function Game.Nothing not exists"));
}

TEST_F(LuaManagerTest, ReferencesDroppedWithoutReleaseAreReclaimedByTheNextFrame) {
    Start();
    // Counted after the start, so references that the runtime already holds do not disturb the
    // comparison.
    const auto held = host().HeldReferences();
    {
        // The inner block ends the value's lifetime. That queues a drop instead of releasing the
        // reference at once, and the next engine frame works the queue off.
        auto function = host().DoString("return function() end").at(0).AsFunction();
        EXPECT_EQ(host().HeldReferences(), held + 1);
    }
    EXPECT_EQ(host().PendingDrops(), 1u);
    engine().Frame(1.0 / 60);
    EXPECT_EQ(host().PendingDrops(), 0u);
    EXPECT_EQ(host().HeldReferences(), held);
}

TEST_F(LuaManagerTest, CallMethodWithoutAScriptManagerGivesNothing) {
    EXPECT_FALSE(Util::CallMethod("Game", "OnInitOK", {}).has_value());
}

TEST_F(LuaManagerTest, AMainScriptWithoutMainStopsTheStart) {
    // Start is not used here because it would write its own Main.lua and call InitStart outside
    // the EXPECT_THROW.
    content.Write("scripts/Main.lua", "-- no Main here\n");
    content.Pack();
    fs::copy(content.AppData().Path() / "StreamingAssets", persistentData.Path() / "tovrin",
             fs::copy_options::recursive);
    AppFacade::Instance().AddManager<LuaManager>(ManagerName::Lua);
    auto manager = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    EXPECT_THROW(manager->InitStart(), zindle::lua::ScriptError);
}

TEST_F(LuaManagerTest, CloseFromAScriptIsRefusedAndTheBeatsGoOn) {
    Start();
    host().SetGlobal("manager", ScriptValue::FromHandle(scripts));
    // The function runs once per frame and no frame has passed yet, so after the refused Close
    // exactly two frames must bring `beats` from 0 to 2.
    host().DoString("beats = 0 UpdateBeat:Add(function() beats = beats + 1 end)");
    try {
        host().DoString("manager:Close()", "Test");
        FAIL() << "a script closed its own runtime";
    } catch (const zindle::lua::ScriptError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Test:1: the script host cannot close from inside a script call");
    }
    ASSERT_TRUE(host().IsOpen());
    engine().RunFrames(2);
    EXPECT_EQ(host().GetGlobal("beats").AsInteger(), 2);
    // The same call succeeds from native code, when no script is on the stack, and leaves the host
    // pointer null.
    scripts->Close();
    EXPECT_EQ(scripts->Host(), nullptr);
}

TEST_F(LuaManagerTest, DestroyImmediateOfTheRunningHostIsRefused) {
    Start();
    auto hostObject = scene().Find("GameManager");
    auto world = zindle::SceneObject::Create("World");
    // With the host object below World, destroying World would take the host with it, so the
    // refusal must also cover ancestors.
    hostObject->GetTransform().SetParent(&world->GetTransform(), true);
    host().SetGlobal("world", ScriptValue::FromHandle(world));
    host().SetGlobal("go", ScriptValue::FromHandle(hostObject));
    struct Case {
        const char* target;
        const char* named;
    };
    // The host can be hit directly, through a component on its object or through its parent. The
    // message names the object that was passed, or the one that owns the passed component.
    const Case cases[] = {
        {"go", "GameManager"},
        {"go:GetComponent('Quellan.LuaManager')", "GameManager"},
        {"world", "World"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        try {
            // The bound call after the destroy would run on a freed host.
            host().DoString(std::string("ZindleEngine.Object.DestroyImmediate(") + c.target +
                                ") after = go.name",
                            "Test");
            FAIL() << "the running host was destroyed";
        } catch (const zindle::lua::ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Test:1: DestroyImmediate: \"") +
                                                     c.named +
                                                     "\" holds the running script host; Destroy "
                                                     "removes it at the end of the frame");
        }
        ASSERT_TRUE(hostObject);
        EXPECT_TRUE(host().DoString("return go.name").at(0).AsString() == "GameManager");
    }
    // The deferred form takes it down once the scripts have returned.
    host().DoString("ZindleEngine.Object.Destroy(world)");
    // Destroy waits for the end of the frame. World takes its child, the host object, and the
    // manager component along, so both handles read as empty afterwards.
    engine().RunFrames(1);
    EXPECT_FALSE(hostObject);
    EXPECT_FALSE(scripts);
}

TEST_F(LuaManagerTest, CloseBeforeStartAndTwice) {
    AppFacade::Instance().AddManager<LuaManager>(ManagerName::Lua);
    auto manager = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    // With no host created yet there is nothing to shut down, and a repeated Close has to be just
    // as harmless.
    manager->Close();
    manager->Close();
    EXPECT_EQ(manager->Host(), nullptr);
}

}  // namespace
}  // namespace tovrin
