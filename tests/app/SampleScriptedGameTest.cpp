// The scripted game of scripts/run.sh (content/input/game.txt) played by the real player against
// a running statistics server: a level won and the next one begun, a lost run, the result panel,
// a doubled reward, the leaderboard with its rows and the menu again, in that order; the coins
// stored after the run; and the stage records and the score in the server's database.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "platform/base/Log.h"
#include "platform/system/StoredSettings.h"
#include "stats/SqliteStatsStore.h"
#include "stats/StatsServer.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/SamplePack.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

const std::string kGameInput = std::string(TOVRIN_SOURCE_DIR) + "/content/input/game.txt";

/// The first capture of `pattern` in `text`; empty when it does not match.
std::string First(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return {};
    return match[1];
}

TEST(SampleScriptedGameTest, TheGamePlaysThroughToTheMenuAndItsRecordsAndScoreReachTheServer) {
    TempDir source, appData, persistent, server;
    const auto deployment = SampleDeployment();
    stats::SqliteStatsStore database((server.Path() / "stats.db").string());
    stats::StatsServer stats(database, deployment["aesKey"], deployment["aesIv"],
                             [](const std::string& line) { zindle::Log::Error(line); });
    const int port = stats.Bind("127.0.0.1", 0);
    std::thread serving([&] { stats.Serve(); });
    PackWithStatisticsServer(source, appData, "http://127.0.0.1:" + std::to_string(port));

    auto result = RunCommand(Quoted(kPlayer) + " --app-data " + Quoted(appData.Str()) +
                             " --data-dir " + Quoted(persistent.Str()) + " --headless --seed 1" +
                             " --input " + Quoted(kGameInput));
    stats.Stop();
    serving.join();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;

    std::size_t at = 0;
    for (const char* line :
         {"Screens: MainPanel open", "Stage: run 1 started at level 1", "Stage: level 1 won",
          "Services: stage record sent (level 1,",
          // Lost on the next level: the level went up.
          "Services: stage record sent (level 2,", "Services: best score ",
          "Stage: run 1 lost at level 2", "Result: level 2, score ",
          "Result: showing a rewarded video", "Result: reward: ", "Result: opening the leaderboard",
          "Leaderboard: online, ", "Stage: back to the menu", "Screens: MainPanel open",
          "Game: summary: ", "Game: headless run finished"}) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in:\n" << out;
        at = found;
    }
    const std::string score = First(out, R"(Stage: run 1 lost at level 2 \(score (\d+),)");
    const std::string earned = First(out, R"(Result: level 2, score \d+, (\d+) coins earned)");
    const std::string reward = First(out, R"(Result: reward: (\d+) more coins)");
    const std::string total = First(out, R"(Result: reward: \d+ more coins \((\d+) in all\))");
    EXPECT_EQ(reward, earned) << "the reward doubles the run's coins";
    ASSERT_FALSE(total.empty());
    EXPECT_GE(std::stoi(total), 2 * std::stoi(earned));
    // The board has the player's own row, from the score the lost run submitted.
    EXPECT_NE(out.find("players, me #1 with " + score), std::string::npos) << out;
    EXPECT_NE(out.find("Game: summary: levels won 1, highest level 2, runs lost 1, best score " +
                       score + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Game: summary: coins 0 -> " + total + " (doubled rewards 1)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Game: summary: records sent 3 (1 start, 2 stage ends)"), std::string::npos)
        << out;

    // The doubled coins are in the stored settings once the game has closed.
    zindle::StoredSettings settings(persistent.Path() / "settings.json");
    EXPECT_EQ(settings.GetInt("Coins", -1), std::stoi(total));
    EXPECT_EQ(settings.GetInt("BestScore", -1), std::stoi(score));

    // The start record and one record per stage: level 1 won, level 2 lost with the run's score.
    const auto records = database.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, 1);
    std::vector<nlohmann::json> stages;
    for (const auto& record : records) {
        if (record.type == 2) stages.push_back(nlohmann::json::parse(record.param));
    }
    ASSERT_EQ(stages.size(), 2u);
    std::sort(stages.begin(), stages.end(),
              [](const auto& a, const auto& b) { return a["level"] < b["level"]; });
    EXPECT_EQ(stages[0]["level"], 1);
    EXPECT_EQ(stages[0]["won"], true);
    EXPECT_EQ(stages[1]["level"], 2);
    EXPECT_EQ(stages[1]["won"], false);
    EXPECT_EQ(stages[1]["score"], std::stoi(score));
    EXPECT_GT(stages[1]["duration"].get<double>(), 0.0);
    const auto top = database.Top(10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, score);
    EXPECT_EQ(top[0].level, "2");
    EXPECT_EQ(top[0].rank, 1);
}

}  // namespace
}  // namespace tovrin::test
