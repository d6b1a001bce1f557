// The sample game, booted against a running tovrin-stats: its start record reaches the database
// and its leaderboard read is answered.

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>
#include "app/GameHost.h"
#include "app/NetworkServices.h"
#include "delivery/GameManager.h"
#include "platform/base/Log.h"
#include "stats/SqliteStatsStore.h"
#include "stats/StatsServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/SamplePack.h"
#include "support/TempDir.h"

namespace tovrin {
namespace {

TEST(SampleTelemetryTest, TheSampleGameSendsItsStartRecordAndReadsTheLeaderboard) {
    test::TempDir source, appData, persistent, server;
    const auto deployment = test::SampleDeployment();
    stats::SqliteStatsStore database((server.Path() / "stats.db").string());
    stats::StatsServer stats(database, deployment["aesKey"], deployment["aesIv"],
                             [](const std::string& line) { zindle::Log::Error(line); });
    // Port 0 asks the system for a free port, and Bind returns the one it got. It has to come
    // before the packing below, which puts that address into the game.
    const int port = stats.Bind("127.0.0.1", 0);
    std::thread serving([&] { stats.Serve(); });
    test::PackWithStatisticsServer(source, appData, "http://127.0.0.1:" + std::to_string(port));

    // Declared outside the host's scope, so the captured lines can still be read once the host is
    // gone.
    zindle::LogCapture log;
    {
        app::GameHost host({appData.Str(), persistent.Str()});
        host.LoadStartScene();
        // Start-up spans several frames, so frames run until it is flagged, 600 at most; the 60
        // after it give the scripts time to make their requests.
        ASSERT_TRUE(host.Engine().RunUntil([] { return GameManager::initialize; }, 600));
        host.Engine().RunFrames(60);
        app::FinishNetworkRequests(host.Engine());
    }
    stats.Stop();
    // Serve runs on this thread, so Stop has to come first: joining a server that is still serving
    // would wait forever.
    serving.join();

    const auto records = database.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, 1);
    EXPECT_NE(records[0].param.find("\"event\":\"start\""), std::string::npos);
    EXPECT_TRUE(log.Contains("Services: leaderboard {\"code\":\"200\""));
    EXPECT_FALSE(log.Contains(zindle::LogLevel::Error, "refused"));
}

}  // namespace
}  // namespace tovrin
