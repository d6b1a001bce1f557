// The tovrin-stats program as an operator runs it: its options, a stop by signal that commits
// what it acknowledged, a private database file, and a kill under load that loses nothing
// acknowledged.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "platform/base/Digest.h"
#include "stats/LoadRun.h"
#include "support/AnalyticsKeys.h"
#include "support/ChildProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "support/TestStores.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;

const std::string kProgram = TOVRIN_BINARY_DIR "/bin/tovrin-stats";

/// A message as the game's client encodes it into q.
std::string EncryptedQuery(const nlohmann::json& message) {
    // The text is encrypted, written as Base64, and every byte of that becomes a percent sign and
    // two hex digits, so = (0x3d) becomes %3d and no character has a special meaning in the query.
    std::string query;
    for (unsigned char c :
         zindle::Base64Encode(zindle::AesCbcEncrypt(message.dump(), test::kKey, test::kIv))) {
        static constexpr char kHex[] = "0123456789abcdef";
        query += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return query;
}

TEST(StatsProgramTest, OptionsFollowTheOtherProgramsConventions) {
    test::TempDir folder;
    // A deployment file that exists, so the last case gets past that check and fails on --listen.
    const auto deployment =
        folder.Write("deployment.json", R"({"aesKey":"k","aesIv":"i"})").string();
    // said needs to appear somewhere in the output, not to be all of it.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"--version", 0, "tovrin-stats 1.0.3"},
        {"--bogus", 2, "tovrin-stats: unknown option --bogus"},
        {"--threads lots", 2, "tovrin-stats: Could not convert: --threads = lots"},
        {"--deployment " + folder.Str() + "/missing.json", 2,
         "tovrin-stats: the deployment file " + folder.Str() + "/missing.json does not exist"},
        {"--deployment " + deployment + " --listen nowhere", 2,
         "tovrin-stats: --listen wants HOST:PORT, got nowhere"},
    };
    for (const auto& c : cases) {
        const auto result = test::RunCommand(kProgram + " " + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        // Both streams are joined, so a case does not say which one carries the message.
        EXPECT_NE((result.out + result.err).find(c.said), std::string::npos)
            << c.arguments << ": " << result.out << result.err;
    }
}

/// Server processes on one store, with the test key.
class ServerProcesses {
  public:
    /// False when the store's kind is not installed here.
    bool Open(test::StoreKind kind) {
        // Must be called before Start and StoredIds, which use the store without checking it.
        store = test::TestStore::Open(kind, folder.Path());
        deployment = folder
                         .Write("deployment.json",
                                nlohmann::json{{"aesKey", test::kKey}, {"aesIv", test::kIv}}.dump())
                         .string();
        return store != nullptr;
    }
    /// Starts one more server on the store; its port is ports.back().
    std::unique_ptr<test::ChildProcess> Start(const std::string& name = "server") {
        // Each server listens on port 0, so several can run side by side on ports the system
        // picks.
        auto child = std::make_unique<test::ChildProcess>(
            kProgram,
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", store->Database(),
                                     "--deployment", deployment},
            (folder.Path() / (name + ".err")).string());
        // Waits for the line that reports the address and takes the port from the group in the
        // pattern. Once it has appeared, the server can be reached.
        const auto port = child->AwaitErr(R"(listening on 127\.0\.0\.1:(\d+))");
        // ADD_FAILURE is used because the fatal assertions return nothing and do not compile in a
        // function with a result.
        if (!port) ADD_FAILURE() << child->Err();
        // On failure a 0 is stored, so ports keeps one entry for each server started.
        ports.push_back(port ? std::stoi(*port) : 0);
        return child;
    }
    static stats::LoadOptions Load(int port, size_t records) {
        stats::LoadOptions options;
        options.port = port;
        options.records = records;
        options.key = test::kKey;
        options.iv = test::kIv;
        return options;
    }
    // Opens the database directly and not through a server, so it shows what was really committed
    // and also works after the server has gone.
    std::set<std::string> StoredIds() {
        std::set<std::string> ids;
        for (const auto& record : stats::OpenStatsStore(store->Database())->Records())
            ids.insert(record.id);
        return ids;
    }

    // Declared before store and therefore destroyed after it, so the folder outlives the store
    // opened inside it.
    test::TempDir folder;
    std::unique_ptr<test::TestStore> store;
    std::string deployment;
    std::vector<int> ports;
};

class StatsProcessTest : public ::testing::TestWithParam<test::StoreKind> {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on an open
        // store.
        if (!servers.Open(GetParam())) GTEST_SKIP() << test::TestStore::Unavailable(GetParam());
    }
    ServerProcesses servers;
};

TEST_P(StatsProcessTest, SigintAndSigtermStopTheServerAfterCommittingWhatItAcknowledged) {
    // The second round starts a new server on the same store, which still holds the records of the
    // first.
    for (int signal : {SIGINT, SIGTERM}) {
        // The signal number names the error file, so the two servers do not share one.
        auto server = servers.Start(std::to_string(signal));
        const auto report = stats::RunLoad(servers.Load(servers.ports.back(), 200));
        ASSERT_EQ(report.acknowledged, 200u);
        server->Signal(signal);
        ASSERT_TRUE(server->Exited(2s)) << strsignal(signal);
        EXPECT_EQ(server->ExitCode(), 0) << strsignal(signal);
        EXPECT_NE(server->Err().find("stopped; every acknowledged write is committed"),
                  std::string::npos);
        // Read only after the process has ended, so a record it had merely held in memory would be
        // missing.
        const auto stored = servers.StoredIds();
        for (const auto& id : report.acknowledgedIds) ASSERT_EQ(stored.count(id), 1u) << id;
    }
    if (GetParam() == test::StoreKind::Sqlite) {
        // SQLite may keep a write-ahead log and a shared memory file beside the database. Both can
        // hold or describe its data, so they need the same permissions.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat info {};
            const auto file = servers.store->Database() + suffix;
            if (::stat(file.c_str(), &info) != 0) continue;  // gone after the last checkpoint
            // The mask keeps only the permission bits; 0600 lets the owner read and write and
            // nobody else do anything.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
}

TEST_P(StatsProcessTest, AKillUnderLoadLosesNoAcknowledgedRecord) {
    auto server = servers.Start();
    // Updated by the load while it runs, so the test can tell when to kill the server.
    std::atomic<size_t> acknowledged{0};
    stats::LoadReport report;
    std::thread load([&] {
        report = stats::RunLoad(servers.Load(servers.ports.back(), 6000), nullptr, &acknowledged);
    });
    // Waits until 1500 of the 6000 records are acknowledged, which puts the kill in the middle of
    // the load.
    ASSERT_TRUE(test::PollUntil([&] { return acknowledged >= 1500; })) << server->Err();
    // SIGKILL cannot be caught, so the server gets no chance to commit anything on its way out.
    server->Signal(SIGKILL);
    // The report is assigned in the other thread and may be read only after this join.
    load.join();
    ASSERT_TRUE(server->Exited(2s));
    EXPECT_LT(report.acknowledged, 6000u);  // killed in the middle
    const auto stored = servers.StoredIds();
    size_t lost = 0;
    // Adds one for each acknowledged id that is not in the store. Records stored without an
    // acknowledgement are allowed and not counted.
    for (const auto& id : report.acknowledgedIds) lost += stored.count(id) == 0;
    EXPECT_EQ(lost, 0u) << "of " << report.acknowledged << " acknowledged";
}

/// The leaderboard as `uid` reads it from the server on `port`.
nlohmann::json Leaderboard(int port, const std::string& uid) {
    httplib::Client client("127.0.0.1", port);
    // topn is far above the six players of the test, so the whole board comes back.
    auto result = client.Get(
        "/gr?q=" + EncryptedQuery(nlohmann::json{{"game_id", 1003}, {"uid", uid}, {"topn", 1000}}));
    EXPECT_TRUE(result && result->status == 200);
    return result ? nlohmann::json::parse(result->body) : nlohmann::json();
}

TEST(StatsSharedDatabaseTest, TwoServersWritingAtOnceKeepOneConsistentLeaderboardAndEveryRecord) {
    ServerProcesses servers;
    if (!servers.Open(test::StoreKind::Postgres))
        GTEST_SKIP() << test::TestStore::Unavailable(test::StoreKind::Postgres);
    auto first = servers.Start("first");
    auto second = servers.Start("second");

    // Four clients on each server raise the scores of the same 6 players at random, while a
    // load of records runs on both.
    constexpr int kPlayers = 6;
    std::mutex mutex;
    std::map<std::string, std::int64_t> best;
    std::vector<std::thread> threads;
    // Sized beforehand so that each load thread assigns its own element, which needs no lock.
    std::vector<stats::LoadReport> loads(2);
    for (int s = 0; s < 2; ++s) {
        threads.emplace_back(
            [&, s] { loads[s] = stats::RunLoad(ServerProcesses::Load(servers.ports[s], 1000)); });
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, s, t] {
                // The seeds are 0 to 3 for the first server and 10 to 13 for the second, so each
                // client sends its own sequence, the same in every run.
                std::mt19937 random(static_cast<unsigned>(s * 10 + t));
                httplib::Client client("127.0.0.1", servers.ports[s]);
                for (int i = 0; i < 200; ++i) {
                    const std::string uid = "p" + std::to_string(random() % kPlayers);
                    // Gives scores from 0 to 490 in steps of 10, so many are lower than one
                    // already sent and must not replace it.
                    const auto score = static_cast<std::int64_t>(random() % 50) * 10;
                    auto result = client.Get(
                        "/ur?q=" + EncryptedQuery(nlohmann::json{{"game_id", 1003},
                                                                 {"uid", uid},
                                                                 {"score", std::to_string(score)},
                                                                 {"ce", std::to_string(score)},
                                                                 {"level", "1"}}));
                    ASSERT_TRUE(result && result->status == 200)
                        << (s == 0 ? first : second)->Err();
                    // Taken after the answer has arrived, so the requests themselves still run at
                    // the same time.
                    std::lock_guard lock(mutex);
                    // The first score of a player is taken as it is, even 0; after that the larger
                    // one stays.
                    best[uid] = std::max(best.count(uid) ? best[uid] : score, score);
                }
            });
        }
    }
    for (auto& thread : threads) thread.join();

    // nobody is not one of the players, so this reads the top list without a place of its own.
    // Both servers must return the same list.
    const auto board = Leaderboard(servers.ports[0], "nobody")["data"]["top"];
    EXPECT_EQ(board, Leaderboard(servers.ports[1], "nobody")["data"]["top"]);
    ASSERT_EQ(board.size(), best.size());
    for (size_t i = 0; i < board.size(); ++i) {
        const std::string uid = board[i]["uid"];
        EXPECT_EQ(board[i]["score"], std::to_string(best[uid])) << uid;
        if (i > 0) {
            // Neighbours may have equal scores, but no row may stand above one with a higher
            // score.
            EXPECT_GE(std::stoll(board[i - 1]["score"].get<std::string>()), best[uid]);
        }
        // Ranks count from 1, so row 0 must have rank 1, and each server must give the same rank
        // whichever one took the score.
        for (int port : servers.ports)
            EXPECT_EQ(Leaderboard(port, uid)["data"]["me"]["rank"], i + 1) << uid;
    }
    const auto stored = servers.StoredIds();
    // Two loads of 1000 records each. The exact number also shows that no id was used by both.
    EXPECT_EQ(stored.size(), 2000u);
    for (const auto& load : loads) {
        EXPECT_EQ(load.acknowledged, 1000u);
        for (const auto& id : load.acknowledgedIds) EXPECT_EQ(stored.count(id), 1u) << id;
    }
}

// Runs each process test once for every store kind and puts the kind's name into the test name.
INSTANTIATE_TEST_SUITE_P(Stores, StatsProcessTest, ::testing::ValuesIn(test::AllStoreKinds()),
                         [](const auto& info) { return test::StoreKindName(info.param); });

}  // namespace
}  // namespace tovrin
