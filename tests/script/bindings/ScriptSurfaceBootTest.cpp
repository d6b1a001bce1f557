// The script-visible API in a real boot: the game's scripts reach the boot manager, the script
// manager and the scene roots, call themselves by name, and end the run with Application.Quit.

#include <gtest/gtest.h>

#include <memory>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "delivery/GameManager.h"
#include "platform/lua/ScriptHost.h"
#include "platform/system/StoredSettings.h"
#include "script/LuaManager.h"
#include "support/ContentFixture.h"
#include "support/RunCommand.h"

namespace tovrin {
namespace {

// Quits half a second of game time after the entry function; every frame notes its number in
// the stored settings.
constexpr const char* kGame = R"(
Game = {}
function Game.Sum(a, b) return a + b end
function Game.OnInitOK()
    local E, Q = ZindleEngine, Quellan
    local gm = E.SceneObject.Find('GameManager'):GetComponent('Quellan.GameManager')
    local roots = Q.DefultObjectManager.getInstance()
    report = {
        version = gm:GetGameVersion(),
        versionName = gm:GetGameVersionName(),
        scripts = gm:GetTovrinVersion(),
        loading = gm:GetLoading() == roots.LoadingRoot:GetComponent('LoadingComponent'),
        uiRoot = roots:GetUIRoot() == roots.GuiCameraObject,
        luaManager = gm:GetComponent('Quellan.LuaManager') ~= nil,
        sum = Q.Util.CallMethod('Game', 'Sum', { 2, 3 })[1],
        day = Q.GameManager.ConvertDateTimeInt({ year = 1970, month = 1, day = 2 }),
    }
    gm:GetLoading():CloseLoading()
    coroutine.start(function()
        while true do
            E.StoredSettings.SetInt('lastFrame', E.Time.frameCount)
            coroutine.step()
        end
    end)
    coroutine.start(function()
        coroutine.wait(0.5)
        E.StoredSettings.SetInt('quitFrame', E.Time.frameCount)
        E.Application.Quit()
    end)
end
)";

class ScriptSurfaceBootTest : public ::testing::Test {
  protected:
    ScriptSurfaceBootTest() {
        content.Write("scripts/Main.lua", "function Main() end\n");
        content.Write("scripts/Version.lua",
                      "Version = { GetVersion = function() return 4 end }\n");
        content.Write("scripts/Logic/Game.lua", kGame);
        content.Pack();
    }

    zindle::lua::ScriptValue Report(const std::string& field) {
        auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        return scripts->Host()->GetGlobal("report." + field);
    }

    test::ContentFixture content;
    test::TempDir persistent;
};

TEST_F(ScriptSurfaceBootTest, TheGameReachesTheBootManagerAndEndsTheRun) {
    app::GameHost host({content.AppData().Str(), persistent.Str()});
    host.LoadStartScene();
    auto& engine = host.Engine();
    ASSERT_TRUE(engine.RunUntil([] { return GameManager::initialize; }, 400));
    EXPECT_EQ(Report("version").AsInteger(), 4);
    EXPECT_EQ(Report("versionName").AsString(), "1.0.3");
    EXPECT_EQ(Report("scripts").AsInteger(), 4);
    EXPECT_TRUE(Report("loading").AsBool());
    EXPECT_TRUE(Report("uiRoot").AsBool());
    EXPECT_TRUE(Report("luaManager").AsBool());
    EXPECT_EQ(Report("sum").AsInteger(), 5);
    EXPECT_EQ(Report("day").AsInteger(), 86400);

    const double initialised = engine.GetTime().time();
    EXPECT_FALSE(engine.QuitRequested());
    ASSERT_TRUE(engine.RunUntil([&] { return engine.QuitRequested(); }, 200));
    EXPECT_NEAR(engine.GetTime().time() - initialised, 0.5, 0.05);
}

TEST_F(ScriptSurfaceBootTest, AHeadlessPlayerStopsWhenTheScriptsQuit) {
    const std::string player = std::string(TOVRIN_BINARY_DIR) + "/bin/tovrin";
    // The frame limit only guards the test: the scripts end the run long before it.
    auto result = test::RunCommand(test::Quoted(player) + " --headless --frames 5000 --app-data " +
                                   test::Quoted(content.AppData().Str()) + " --data-dir " +
                                   test::Quoted(persistent.Str()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    zindle::StoredSettings settings(persistent.Path() / app::GameHost::SettingsFileName);
    const int quitFrame = settings.GetInt("quitFrame", -1);
    EXPECT_GT(quitFrame, 30);
    EXPECT_LT(quitFrame, 5000);
    // No frame ran after the one that asked to quit.
    EXPECT_EQ(settings.GetInt("lastFrame"), quitFrame);
}

}  // namespace
}  // namespace tovrin
