// The tovrin-stats program as an operator runs it: its options, a stop by signal that commits
// what it acknowledged, a private database file, and a kill under load that loses nothing
// acknowledged.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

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

TEST(StatsProgramTest, OptionsFollowTheOtherProgramsConventions) {
    test::TempDir folder;
    const auto deployment =
        folder.Write("deployment.json", R"({"aesKey":"k","aesIv":"i"})").string();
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
        EXPECT_NE((result.out + result.err).find(c.said), std::string::npos)
            << c.arguments << ": " << result.out << result.err;
    }
}

/// A server process on a store of the test's kind, with the test key.
class StatsProcessTest : public ::testing::TestWithParam<test::StoreKind> {
  protected:
    void SetUp() override {
        store = test::TestStore::Open(GetParam(), folder.Path());
        if (!store) GTEST_SKIP() << test::TestStore::Unavailable(GetParam());
        deployment = folder
                         .Write("deployment.json",
                                nlohmann::json{{"aesKey", test::kKey}, {"aesIv", test::kIv}}.dump())
                         .string();
    }
    std::unique_ptr<test::ChildProcess> Start(const std::string& name = "server") {
        auto child = std::make_unique<test::ChildProcess>(
            kProgram,
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", store->Database(),
                                     "--deployment", deployment},
            (folder.Path() / (name + ".err")).string());
        const auto port = child->AwaitErr(R"(listening on 127\.0\.0\.1:(\d+))");
        if (!port) ADD_FAILURE() << child->Err();
        ports.push_back(port ? std::stoi(*port) : 0);
        return child;
    }
    stats::LoadOptions Load(int port, size_t records) const {
        stats::LoadOptions options;
        options.port = port;
        options.records = records;
        options.key = test::kKey;
        options.iv = test::kIv;
        return options;
    }
    std::set<std::string> StoredIds() {
        std::set<std::string> ids;
        for (const auto& record : stats::OpenStatsStore(store->Database())->Records())
            ids.insert(record.id);
        return ids;
    }

    test::TempDir folder;
    std::unique_ptr<test::TestStore> store;
    std::string deployment;
    std::vector<int> ports;
};

TEST_P(StatsProcessTest, SigintAndSigtermStopTheServerAfterCommittingWhatItAcknowledged) {
    for (int signal : {SIGINT, SIGTERM}) {
        auto server = Start(std::to_string(signal));
        const auto report = stats::RunLoad(Load(ports.back(), 200));
        ASSERT_EQ(report.acknowledged, 200u);
        server->Signal(signal);
        ASSERT_TRUE(server->Exited(2s)) << strsignal(signal);
        EXPECT_EQ(server->ExitCode(), 0) << strsignal(signal);
        EXPECT_NE(server->Err().find("stopped; every acknowledged write is committed"),
                  std::string::npos);
        const auto stored = StoredIds();
        for (const auto& id : report.acknowledgedIds) ASSERT_EQ(stored.count(id), 1u) << id;
    }
    if (GetParam() == test::StoreKind::Sqlite) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat info {};
            const auto file = store->Database() + suffix;
            if (::stat(file.c_str(), &info) != 0) continue;  // gone after the last checkpoint
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
}

TEST_P(StatsProcessTest, AKillUnderLoadLosesNoAcknowledgedRecord) {
    auto server = Start();
    std::atomic<size_t> acknowledged{0};
    stats::LoadReport report;
    std::thread load(
        [&] { report = stats::RunLoad(Load(ports.back(), 20000), nullptr, &acknowledged); });
    ASSERT_TRUE(test::PollUntil([&] { return acknowledged >= 2000; })) << server->Err();
    server->Signal(SIGKILL);
    load.join();
    ASSERT_TRUE(server->Exited(2s));
    EXPECT_LT(report.acknowledged, 20000u);  // killed in the middle
    const auto stored = StoredIds();
    size_t lost = 0;
    for (const auto& id : report.acknowledgedIds) lost += stored.count(id) == 0;
    EXPECT_EQ(lost, 0u) << "of " << report.acknowledged << " acknowledged";
}

INSTANTIATE_TEST_SUITE_P(Stores, StatsProcessTest, ::testing::ValuesIn(test::AllStoreKinds()),
                         [](const auto& info) { return test::StoreKindName(info.param); });

}  // namespace
}  // namespace tovrin
