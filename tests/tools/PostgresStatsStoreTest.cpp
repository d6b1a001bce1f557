// The PostgreSQL store when its database stops answering: health says so, nothing is
// acknowledged that was not committed, and the server takes up the database again once it is
// back, without a restart of its own.

#include "stats/PostgresStatsStore.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <mutex>
#include <thread>

#include "platform/base/Digest.h"
#include "stats/StatsServer.h"
#include "support/AnalyticsKeys.h"
#include "support/TempDir.h"
#include "support/TestStores.h"

namespace tovrin {
namespace {

// Builds the request target for one record with the given id. The JSON is encrypted, written as
// Base64 and then percent-encoded into q.
std::string RecordTarget(const std::string& id) {
    const std::string record =
        R"({"_id":")" + id +
        R"(","_game_id":1003,"_type":2,"_time":1,"_v":4,"_user":{"uid":"u","ua":"","ip":"",)"
        R"("gaid":"u","device":"d"},"_param":{}})";
    std::string query;
    for (unsigned char c :
         zindle::Base64Encode(zindle::AesCbcEncrypt(record, test::kKey, test::kIv))) {
        static constexpr char kHex[] = "0123456789abcdef";
        // Every byte is encoded, needed or not: A (0x41) becomes %41. Base64 may contain a plus
        // sign, which a query parser could read as a space, and as %2b it arrives intact. The
        // unsigned type keeps both table indexes between 0 and 15.
        query += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return "/r?v=4&game_id=1003&q=" + query;
}

TEST(PostgresStatsStoreTest, ADatabaseThatStopsFailsHealthAcknowledgesNothingAndIsTakenUpAgain) {
    test::TempDir folder;
    auto store = test::TestStore::Open(test::StoreKind::Postgres, folder.Path());
    if (!store) GTEST_SKIP() << test::TestStore::Unavailable(test::StoreKind::Postgres);
    std::mutex mutex;
    std::vector<std::string> lines;
    // The callback can run on a server thread while the test reads lines, so both sides take the
    // mutex.
    stats::StatsServer server(store->Get(), test::kKey, test::kIv, [&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    // Port 0 lets the system pick a free port, and Bind returns the one chosen.
    const int port = server.Bind("127.0.0.1", 0);
    std::thread serving([&] { server.Serve(); });
    httplib::Client client("127.0.0.1", port);
    ASSERT_EQ(client.Get(RecordTarget("1"))->status, 200);
    ASSERT_EQ(client.Get("/healthz")->status, 200);

    // A restart the server did not see: its idle connections are remade on their first use.
    store->Cluster()->Halt();
    ASSERT_TRUE(store->Cluster()->Restart());
    EXPECT_EQ(client.Get(RecordTarget("2"))->status, 200);
    EXPECT_EQ(client.Get("/healthz")->status, 200);

    store->Cluster()->Halt();
    EXPECT_EQ(client.Get("/healthz")->status, 503);
    auto refused = client.Get(RecordTarget("3"));
    // Even with the database down the server must answer; the checks below read that answer.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);
    EXPECT_EQ(refused->body, R"({"code":"500","msg":"not stored"})");
    const auto metrics = client.Get("/metrics")->body;
    // The error counter must have left zero; how many errors were counted is not fixed.
    EXPECT_EQ(metrics.find("tovrin_stats_store_errors_total 0\n"), std::string::npos) << metrics;
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("a batch was not stored"), std::string::npos) << lines.back();
    }

    ASSERT_TRUE(store->Cluster()->Restart());
    EXPECT_EQ(client.Get(RecordTarget("4"))->status, 200);
    EXPECT_EQ(client.Get("/healthz")->status, 200);
    // Stop lets Serve return, without which the join would wait forever.
    server.Stop();
    serving.join();
    std::vector<std::string> ids;
    for (const auto& record : store->Get().Records()) ids.push_back(record.id);
    // Record 3 was refused with status 500 and must not turn up later, while the three
    // acknowledged ones are all there.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "4"}));
}

}  // namespace
}  // namespace tovrin
