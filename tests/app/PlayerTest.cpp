// The player as its users run it: the real binary on packed content in temporary folders.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/StoredSettings.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

const std::string kPlayer = std::string(TOVRIN_BINARY_DIR) + "/bin/tovrin";
const std::string kGame = std::string(TOVRIN_BINARY_DIR) + "/game";

CommandResult Play(const std::string& appData, const TempDir& data, const std::string& extra) {
    return RunCommand(Quoted(kPlayer) + " --app-data " + Quoted(appData) + " --data-dir " +
                      Quoted(data.Str()) + " " + extra);
}

TEST(PlayerTest, HeadlessRunOfTheSampleContentStartsUpAndStoresTheStartTime) {
    TempDir data;
    auto result = Play(kGame, data, "--headless --frames 10");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    zindle::StoredSettings settings(data.Path() / "settings.json");
    EXPECT_FALSE(settings.GetString("StartPageTime").empty());
    // The social SDK finished its start and named the application.
    EXPECT_NE(result.out.find("::sample-social-app"), std::string::npos) << result.out;
}

TEST(PlayerTest, TheSampleGameBootsExtractsOnceAndEndsWhenItsScriptsSaySo) {
    TempDir data;
    auto first = Play(kGame, data, "--headless");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* line : {"正在解包文件:>", "Initialize OK!!!", "Main: the scripts are running",
                             "Game: headless run finished"}) {
        EXPECT_NE(first.out.find(line), std::string::npos) << line << " in:\n" << first.out;
    }
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "tovrin/files.txt"));

    auto second = Play(kGame, data, "--headless");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out.find("正在解包文件"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Game: headless run finished"), std::string::npos) << second.out;
}

TEST(PlayerTest, StartSceneProblemsAreOneClearLineAndAFailure) {
    TempDir app, data;
    auto missing = Play(app.Str(), data, "--headless --frames 1");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("StartScene.scene.json does not exist"), std::string::npos)
        << missing.err;

    app.Write("Resources/StartScene.scene.json", R"({"objects": [{"name": "A", "bogus": 1}]})");
    auto malformed = Play(app.Str(), data, "--headless --frames 1");
    EXPECT_NE(malformed.exitCode, 0);
    EXPECT_NE(malformed.err.find("StartScene.scene.json"), std::string::npos) << malformed.err;
    EXPECT_NE(malformed.err.find("bogus"), std::string::npos) << malformed.err;
}

TEST(PlayerTest, MalformedDeploymentSettingsStopTheRun) {
    TempDir app, data;
    std::filesystem::copy(kGame, app.Path(), std::filesystem::copy_options::recursive);
    app.Write("config/deployment.json", "{ not json");
    auto result = Play(app.Str(), data, "--headless --frames 1");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("deployment.json"), std::string::npos) << result.err;
}

TEST(PlayerTest, HelpAndBadOptions) {
    auto help = RunCommand(Quoted(kPlayer) + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--app-data"), std::string::npos);
    auto bad = RunCommand(Quoted(kPlayer) + " --frames -3");
    EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace tovrin::test
