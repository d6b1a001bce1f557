// tovrin-stats: the game's telemetry client against the reference server on loopback, with the
// records and scores read back from its database.

#include "stats/StatsServer.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "platform/system/StoredSettings.h"
#include "script/bindings/BindingFixture.h"
#include "services/MyGameAnalyticsMgr.h"
#include "support/AnalyticsKeys.h"
#include "support/LoopbackHttpServer.h"

namespace tovrin {
namespace {

using PlainJson = nlohmann::json;
using M = MyGameAnalyticsMgr;

using test::kIv;
using test::kKey;

// The server runs on its own thread while the test thread drives the game, so log lines are shared
// under the mutex. The line callback uses mutex and lines, which are declared after the server;
// both exist by the time the constructor body starts serving.
class StatsServerTest : public test::BindingFixture {
  protected:
    StatsServerTest()
        : database((persistentData.Path() / "stats.db").string()),
          server(database, kKey, kIv, [this](const std::string& line) {
              std::lock_guard lock(mutex);
              lines.push_back(line);
          }) {
        // Port 0 lets the system pick a free port, and Bind returns the one chosen. Binding before
        // the thread starts means the port is already known when the addresses below are built.
        port = server.Bind("127.0.0.1", 0);
        serving = std::thread([this] { server.Serve(); });
        // Fatal gtest assertions cannot be used in a constructor, hence EXPECT for the wait.
        EXPECT_TRUE(test::PollUntil([this] { return server.IsRunning(); }));
        // The key and iv are static members of the client class, so they outlive this fixture.
        // They must match the pair given to the server or no query could be decrypted.
        M::AesKey = kKey;
        M::iv = kIv;
        auto& m = M::GetInstance();
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        m.dotUrl = base + "/r?";
        m.getRankUrl = base + "/gr?q=";
        m.setRankUrl = base + "/ur?q=";
        Eval("mgr = MyGameAnalyticsMgr.GetInstance()");
    }
    ~StatsServerTest() override {
        // Stop comes before join because the thread is still inside Serve. Destroying a
        // std::thread that was not joined would end the process.
        server.Stop();
        serving.join();
    }
    // Waits until the HTTP client has no pending request. The poll's result is dropped, so a wait
    // that gives up shows in the assertions that follow.
    void Settle() {
        test::PollUntil([&] { return engine().Service<zindle::HttpClient>().PendingCount() == 0; },
                        &engine().Service<zindle::MainThreadDispatcher>());
    }
    // Returns a copy, so callers can loop over it without holding the lock.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }

    stats::StatsDatabase database;
    stats::StatsServer server;
    int port = 0;
    std::thread serving;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(StatsServerTest, RecordsAndScoresFromTheGameLandInTheDatabaseAndTheLeaderboardAnswers) {
    Eval(R"(mgr:Dot(2, '{"stage":4,"result":"win"}') mgr:SetRank('1200', '15'))");
    Settle();
    const auto records = database.Records();
    ASSERT_EQ(records.size(), 1u);
    const std::string udid = zindle::StoredSettings::Of(engine()).GetString("udid");
    EXPECT_EQ(records[0].gameId, 1003);
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[0].uid, udid);
    EXPECT_EQ(records[0].param, R"({"stage":4,"result":"win"})");
    // The id travels as text. stoll throws if it is not a number or does not fit 64 bits, and the
    // bound 2^62 is 4611686018427387904.
    EXPECT_GE(std::stoll(records[0].id), std::int64_t{1} << 62);

    // Written straight to the database under another uid. 5000 beats the game's 1200, which puts
    // the game's player second.
    database.SubmitScore("other-player", 5000, "20");
    Eval("mgr:SetRank('900', '16')");  // lower than the stored score: kept as it was
    // Both requests are sent before settling. Whichever arrives first, the stored 1200 with level
    // 15 is what the ranking must show.
    Eval("reply = nil mgr:GetRank(10, function(body) reply = body end)");
    Settle();
    const auto reply = PlainJson::parse(scripts.GetGlobal("reply").AsString());
    EXPECT_EQ(reply["code"], "200");
    ASSERT_EQ(reply["data"]["top"].size(), 2u);
    EXPECT_EQ(reply["data"]["top"][0]["uid"], "other-player");
    EXPECT_EQ(reply["data"]["top"][1]["score"], "1200");
    EXPECT_EQ(reply["data"]["top"][1]["level"], "15");
    EXPECT_EQ(reply["data"]["me"]["rank"], 2);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(StatsServerTest, AMalformedOrUndecryptableQueryIsRefusedWithOneLineAndNothingStored) {
    httplib::Client client("127.0.0.1", port);
    // Replacing one character keeps the key's length, so the key differs in content only.
    const std::string wrongKey = std::string(kKey).replace(0, 1, "X");
    const auto encrypt = [&](const std::string& text, const std::string& key) {
        return M::UrlEncode(M::Encrypt(text, key));
    };
    // In order: no query, broken percent escapes, a foreign key, JSON that is not an object, a
    // record lacking fields, a score that is not a number, and a ranking request with just two
    // fields.
    const std::vector<std::string> targets = {
        "/r?v=4&game_id=1003",
        "/r?v=4&game_id=1003&q=%%%",
        "/r?v=4&game_id=1003&q=" + encrypt(R"({"_id":"1"})", wrongKey),
        "/r?v=4&game_id=1003&q=" + encrypt("[1,2]", kKey),
        "/r?v=4&game_id=1003&q=" + encrypt(R"({"_id":"1","_game_id":1003})", kKey),
        "/ur?q=" +
            encrypt(R"({"game_id":1003,"uid":"u","score":"lots","ce":"x","level":"1"})", kKey),
        "/gr?q=" + encrypt(R"({"game_id":1003,"uid":"u"})", kKey),
    };
    for (const auto& target : targets) {
        auto result = client.Get(target);
        // The result must hold a response before its status is read, so a failed connection ends
        // the test here.
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 400) << target;
    }
    // Each refused request leaves exactly one line, while the accepted ones in the test above
    // leave none.
    EXPECT_EQ(Lines().size(), targets.size());
    EXPECT_TRUE(database.Records().empty());
    EXPECT_TRUE(database.Top(10).empty());
    // The key's text must not appear in a log line, including the lines for failed decryption.
    for (const auto& line : Lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

}  // namespace
}  // namespace tovrin
