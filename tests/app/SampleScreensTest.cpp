// The sample game's screens played headless with scripted input: pausing a run and leaving it,
// the ways back from the race and the cannons, the sound switches kept across runs (by the real
// player), and the leaderboard against a real statistics server on loopback and without one.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "app/GameHost.h"
#include "app/NetworkServices.h"
#include "app/ScriptedInput.h"
#include "pack/Packer.h"
#include "platform/base/Log.h"
#include "platform/system/StoredSettings.h"
#include "stats/SqliteStatsStore.h"
#include "stats/StatsServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/SamplePack.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

namespace fs = std::filesystem;

const std::string kInputs = std::string(TOVRIN_SOURCE_DIR) + "/tests/app/";

CommandResult PlayInput(const std::string& game, const TempDir& data, const std::string& input) {
    return RunCommand(Quoted(kPlayer) + " --app-data " + Quoted(game) + " --data-dir " +
                      Quoted(data.Str()) + " --headless --input " + Quoted(kInputs + input));
}

// Finds each line after the one before it; fails naming the first that is missing.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in:\n" << log;
        at = found + line.size();
    }
}

std::string Joined(const zindle::LogCapture& log) {
    std::string text;
    for (const std::string& line : log.Texts()) text += line + "\n";
    return text;
}

void ExpectCleanRun(const CommandResult& run) {
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("Game: headless run finished"), std::string::npos) << run.out;
}

TEST(SampleScreensTest, ARunPausesResumesAndGoesBackToTheMenuAndEveryScreenHasAWayBack) {
    TempDir data;
    const CommandResult run = PlayInput(kGame, data, "PauseAndBack.input");
    ExpectCleanRun(run);
    ExpectInOrder(run.out, {
                               "Screens: closing MainPanel to play",
                               "Screens: HudPanel open",
                               // The button, then Escape twice: pause, resume, pause again.
                               "Input: frame 150: down at (980, 1850)",
                               "Screens: paused; the stage stands still: true",
                               "Screens: PausePanel open",
                               "Input: frame 200: down at (540, 980)",
                               "Screens: resumed; the stage goes on: true",
                               "Input: frame 240: key down Escape",
                               "Screens: paused; the stage stands still: true",
                               "Input: frame 280: key down Escape",
                               "Screens: resumed; the stage goes on: true",
                               "Input: frame 320: key down Escape",
                               "Screens: paused",
                               // "Menu" leaves the run.
                               "Input: frame 360: down at (540, 780)",
                               "Screens: resumed",
                               "Screens: leaving the run for the menu",
                               "Screens: HudPanel closed",
                               "Screens: MainPanel open",
                               // The race's Back button, before the race ends.
                               "Screens: Race open",
                               "Input: frame 520: down at (140, 1840)",
                               "race: left before the end",
                               "race: closed",
                               "Screens: MainPanel open",
                               // The cannons: a card chosen, then Escape.
                               "Screens: CardsPanel open; the cannon looks Steel",
                               "Cards: the cannon looks Coral (cannon_coral)",
                               "Input: frame 660: key down Escape",
                               "Screens: back from CardsPanel",
                               "Screens: CardsPanel closed",
                               "Screens: MainPanel open",
                               // Escape closes the settings panel and then finds nothing to do.
                               "Screens: SettingsPanel open",
                               "Input: frame 760: key down Escape",
                               "Screens: SettingsPanel closed",
                               "Input: frame 800: key down Escape",
                               // The upgrades opened from the menu go back to it.
                               "Screens: closing MainPanel for the upgrades",
                               "Input: frame 880: key down Escape",
                               "Screens: back from UpgradesPanel",
                               "Screens: MainPanel open",
                               "Game: headless run finished",
                           });
    // A left race reports no result, and the menu's Escape does nothing.
    EXPECT_EQ(run.out.find("race: result"), std::string::npos) << run.out;
    const std::size_t menuEscape = run.out.find("frame 800: key down Escape");
    EXPECT_GT(run.out.find("Screens: back from", menuEscape),
              run.out.find("Screens: closing MainPanel for the upgrades", menuEscape))
        << run.out;
    // The chosen look is stored for the next run.
    zindle::StoredSettings stored(data.Path() / "settings.json");
    EXPECT_EQ(stored.GetString("CannonLook"), "cannon_coral");
}

TEST(SampleScreensTest, TheSoundSwitchesAreStoredAndHoldInTheNextRun) {
    TempDir data;
    const CommandResult first = PlayInput(kGame, data, "SoundSwitches.input");
    ExpectCleanRun(first);
    ExpectInOrder(
        first.out,
        {"Screens: music Sound/BackMusic", "Screens: SettingsPanel open; music on, effects on",
         "Settings: music off", "Settings: effects off", "Screens: SettingsPanel closed"});
    {
        zindle::StoredSettings stored(data.Path() / "settings.json");
        EXPECT_EQ(stored.GetInt("Tovrin_BackSound", 1), 0);
        EXPECT_EQ(stored.GetInt("Tovrin_SoundEffect", 1), 0);
    }
    // The second run opens the settings again and switches the music back on only.
    const CommandResult second = PlayInput(kGame, data, "MusicBackOn.input");
    ExpectCleanRun(second);
    const std::size_t opened =
        second.out.find("Screens: SettingsPanel open; music off, effects off");
    ASSERT_NE(opened, std::string::npos) << second.out;
    EXPECT_EQ(second.out.rfind("Screens: music Sound/BackMusic", opened), std::string::npos)
        << "no music before it is switched on again:\n"
        << second.out;
    EXPECT_EQ(second.out.find("Screens: effect "), std::string::npos) << second.out;
    ExpectInOrder(second.out.substr(opened),
                  {"Settings: music on", "Screens: SettingsPanel closed"});
    zindle::StoredSettings stored(data.Path() / "settings.json");
    EXPECT_EQ(stored.GetInt("Tovrin_BackSound", 0), 1);
    EXPECT_EQ(stored.GetInt("Tovrin_SoundEffect", 1), 0);
}

// Plays the leaderboard visit in this process, where the test can let the network answer at a
// chosen frame: a headless run's clock runs far ahead of the wall clock, so a real server's
// answer would race the panel's time limit. The answers (or failures) of every request sent
// by the time the panel is open are delivered at once; then the visit plays on to its end.
void VisitTheLeaderboard(const TempDir& game, const TempDir& data, const zindle::LogCapture& log) {
    std::ifstream file(kInputs + "LeaderboardVisit.input");
    const std::string input((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    app::GameHost host({game.Str(), data.Str()});
    app::InstallScriptedInput(host.Engine(), app::ParseInputScript(input, "LeaderboardVisit"));
    host.LoadStartScene();
    ASSERT_TRUE(host.Engine().RunUntil(
        [&] { return log.Contains("Screens: LeaderboardPanel open"); }, 600));
    app::FinishNetworkRequests(host.Engine());
    host.Engine().RunFrames(400);
}

TEST(SampleScreensTest, TheLeaderboardShowsTheBestPlayersAndMineFromARunningServer) {
    TempDir source, game, data, server;
    const auto deployment = SampleDeployment();
    stats::SqliteStatsStore database((server.Path() / "stats.db").string());
    database.Write({stats::ScoreSubmission{"rival-one", 5000, "20"},
                    stats::ScoreSubmission{"rival-two", 3000, "12"},
                    stats::ScoreSubmission{"my-device", 1200, "7"}});
    stats::StatsServer stats(database, deployment["aesKey"], deployment["aesIv"],
                             [](const std::string& line) { zindle::Log::Error(line); });
    const int port = stats.Bind("127.0.0.1", 0);
    std::thread serving([&] { stats.Serve(); });
    PackWithStatisticsServer(source, game, "http://127.0.0.1:" + std::to_string(port));
    {
        zindle::StoredSettings settings(data.Path() / "settings.json");
        settings.SetString("udid", "my-device");
        ASSERT_TRUE(settings.Save());
    }
    zindle::LogCapture log;
    VisitTheLeaderboard(game, data, log);
    stats.Stop();
    serving.join();

    const std::string text = Joined(log);
    ExpectInOrder(
        text, {"Screens: LeaderboardPanel open", "Leaderboard: online, 3 players, me #3 with 1200",
               "Input: frame 400: down at (540, 340)", "Screens: LeaderboardPanel closed"});
    EXPECT_EQ(text.find("Leaderboard: offline"), std::string::npos) << text;
    EXPECT_FALSE(log.Contains(zindle::LogLevel::Error, "")) << text;
}

TEST(SampleScreensTest, WithoutAServerTheLeaderboardSaysItIsOfflineAndTheGameGoesOn) {
    TempDir source, game, data;
    // Nothing listens on port 1 of the loopback: every request is refused at once.
    PackWithStatisticsServer(source, game, "http://127.0.0.1:1");
    zindle::LogCapture log;
    VisitTheLeaderboard(game, data, log);

    const std::string text = Joined(log);
    ExpectInOrder(text,
                  {"Screens: LeaderboardPanel open", "Leaderboard: offline (no answer in 3 s)",
                   "Input: frame 400: down at (540, 340)", "Screens: LeaderboardPanel closed"});
    EXPECT_EQ(text.find("Leaderboard: online"), std::string::npos) << text;
    EXPECT_FALSE(log.Contains(zindle::LogLevel::Error, "")) << text;
}

// A headless run's clock outruns any server, so each frame waits for the answers in flight: a
// leaderboard that takes a good part of a second still arrives within the panel's 3 s of game
// time. A server that does not answer within a frame's wait costs that wait once and a warning;
// the panel then says it is offline, the run goes on and ends without waiting for it again. The
// hung server answers only once the run is over, however slowly the machine plays. (The waits
// are wall time, a little over a second in all: they are what is tested.)
TEST(SampleScreensTest, AHeadlessRunWaitsForASlowServerAndGivesUpOnAHungOne) {
    constexpr const char* kBoard =
        R"({"code":"200","msg":"ok","data":{"top":[{"rank":1,"uid":"slow-rival",)"
        R"("score":"700","level":"4"}],"me":null}})";
    struct Case {
        const char* name;
        bool hangs;
    };
    for (const Case& c : {Case{"slow", false}, Case{"hung", true}}) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        std::atomic<bool> answered = false;
        server.Server().Get("/gr", [&](const httplib::Request&, httplib::Response& response) {
            // Longer than a frame waits, or until the run is over.
            if (c.hangs)
                server.Hold();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(kBoard, "application/json");
            answered = true;
        });
        server.Server().Get("/r", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"code":"200"})", "application/json");
        });
        TempDir source, game, data;
        PackWithStatisticsServer(source, game, server.Url(""));
        const CommandResult run = PlayInput(game.Str(), data, "LeaderboardVisit.input");
        // The player has exited with the hung requests still held: it did not wait them out.
        if (c.hangs) {
            EXPECT_GT(server.HeldCount(), 0);
            EXPECT_FALSE(answered);
        }
        server.Stop();
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_NE(run.out.find("Game: headless run finished"), std::string::npos) << run.out;
        if (c.hangs) {
            ExpectInOrder(run.out, {"Screens: LeaderboardPanel open",
                                    "Leaderboard: offline (no answer in 3 s)"});
            EXPECT_NE(run.err.find("had no answer within 1 s; the headless run goes on"),
                      std::string::npos)
                << run.err;
        } else {
            ExpectInOrder(run.out, {"Screens: LeaderboardPanel open",
                                    "Leaderboard: online, 1 players, me unranked"});
            EXPECT_EQ(run.out.find("Leaderboard: offline"), std::string::npos) << run.out;
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
    }
}

}  // namespace
}  // namespace tovrin::test
