// What the statistics server may say about its database and where its load tool may go.

#include "stats/StatsStore.h"

#include <gtest/gtest.h>

#include "stats/LoadRun.h"

namespace tovrin {
namespace {

// A password can stand after the user name or in the query's password parameter. Either is
// replaced by a single "…" with the rest unchanged, so stats:secret@db becomes stats:…@db. A file
// path or an address without a password comes back as it was.
TEST(StatsStoreTest, ThePrintableDatabaseKeepsEverythingButThePassword) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/var/lib/tovrin-stats.db", "/var/lib/tovrin-stats.db"},
        {"postgresql://stats:secret@db:5432/tovrin", "postgresql://stats:…@db:5432/tovrin"},
        {"postgres://stats:p%40ss@db/tovrin?sslmode=require",
         "postgres://stats:…@db/tovrin?sslmode=require"},
        {"postgresql://stats@db/tovrin", "postgresql://stats@db/tovrin"},
        {"postgresql://db/tovrin?user=stats&password=secret&sslmode=require",
         "postgresql://db/tovrin?user=stats&password=…&sslmode=require"},
        {"postgresql://db/tovrin?password=secret", "postgresql://db/tovrin?password=…"},
    };
    for (const auto& [database, shown] : cases)
        EXPECT_EQ(stats::PrintableDatabase(database), shown);
}

// All of 127.x.x.x counts as loopback, not just 127.0.0.1. An IPv4 address wrapped in IPv6 form
// does not pass when the address inside is an outside one.
TEST(StatsStoreTest, TheLoadToolGoesToLoopbackAddressesOnlyAndWithinItsBounds) {
    const std::vector<std::pair<std::string, bool>> hosts = {
        {"127.0.0.1", true},        {"127.8.0.3", true}, {"::1", true},
        {"localhost", true},        {"10.0.0.1", false}, {"8.8.8.8", false},
        {"::ffff:10.0.0.1", false},
    };
    for (const auto& [host, loopback] : hosts) EXPECT_EQ(stats::IsLoopback(host), loopback) << host;
    // Each step puts the previous field back within bounds before pushing the next one past its
    // limit, so every throw comes from exactly one field.
    stats::LoadOptions options;
    options.host = "10.0.0.1";
    EXPECT_THROW(stats::RunLoad(options), std::invalid_argument);
    options.host = "127.0.0.1";
    options.connections = stats::kMaxLoadConnections + 1;
    EXPECT_THROW(stats::RunLoad(options), std::invalid_argument);
    options.connections = 8;
    options.records = stats::kMaxLoadRecords + 1;
    EXPECT_THROW(stats::RunLoad(options), std::invalid_argument);
    options.records = 10;
    options.timeLimit = stats::kMaxLoadTime + std::chrono::seconds(1);
    EXPECT_THROW(stats::RunLoad(options), std::invalid_argument);
}

}  // namespace
}  // namespace tovrin
