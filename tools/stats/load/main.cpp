// tovrin-stats-load: measures a tovrin-stats on this machine with a bounded load of distinct
// event records, and checks that every acknowledged one is in its database.

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/CommandLine.h"
#include "app/ProgramVersion.h"
#include "stats/LoadRun.h"
#include "stats/StatsStore.h"

// Reads the options, target and deployment file before any load is sent, then prints one table
// row. Exits 0 when no record failed and a requested check found none lost, 1 when either happened
// or the run threw, and 2 for a target without a colon or an unusable deployment file.
int main(int argc, char** argv) {
    CLI::App app{
        "tovrin-stats-load: sends distinct event records to a tovrin-stats on loopback over "
        "kept-alive connections and prints requests/s, p50 and p99; with --verify, counts the "
        "acknowledged records missing from the server's database."};
    app.name("tovrin-stats-load");
    app.set_version_flag("--version",
                         std::string("tovrin-stats-load ") + tovrin::app::kProgramVersion);
    tovrin::stats::LoadOptions options;
    std::string target = "127.0.0.1:8701";
    std::string deployment = "config/deployment.json";
    std::string verify;
    double seconds = 60;
    app.add_option("--target", target, "HOST:PORT of the server (loopback only)")
        ->capture_default_str();
    app.add_option("--deployment", deployment, "the deployment.json with aesKey and aesIv")
        ->capture_default_str();
    app.add_option("--connections", options.connections, "kept-alive connections")
        ->capture_default_str()
        ->check(CLI::Range(1, tovrin::stats::kMaxLoadConnections));
    app.add_option("--records", options.records, "distinct records to send")
        ->capture_default_str()
        ->check(CLI::Range(size_t{1}, tovrin::stats::kMaxLoadRecords));
    app.add_option("--seconds", seconds, "stop after this long")
        ->capture_default_str()
        ->check(CLI::Range(0.1, double(tovrin::stats::kMaxLoadTime.count())));
    app.add_option("--verify", verify, "the server's --database, read after the run");
    // A returned status ends the program here, before the target or deployment file is looked at.
    if (auto status = tovrin::app::ParseCommandLine(app, "tovrin-stats-load", argc, argv))
        return *status;
    const auto colon = target.rfind(':');
    if (colon == std::string::npos) {
        std::cerr << "tovrin-stats-load: --target wants HOST:PORT, got " << target << "\n";
        return 2;
    }
    options.host = target.substr(0, colon);
    options.port = std::atoi(target.c_str() + colon + 1);
    // Milliseconds keep the fraction of a second: 0.1, the least the option takes, becomes 100.
    options.timeLimit = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    std::ifstream in(deployment);
    if (!in) {
        std::cerr << "tovrin-stats-load: the deployment file " << deployment << " does not exist\n";
        return 2;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value and gets the
    // message below; this parse stands outside the try block.
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object() || !settings["aesKey"].is_string() ||
        !settings["aesIv"].is_string()) {
        std::cerr << "tovrin-stats-load: " << deployment
                  << " is not a deployment file with the texts aesKey and aesIv\n";
        return 2;
    }
    options.key = settings["aesKey"];
    options.iv = settings["aesIv"];
    try {
        const auto report = tovrin::stats::RunLoad(options);
        std::string lost = "not checked";
        if (!verify.empty()) {
            std::set<std::string> stored;
            // Records returns its vector by value, so the loop may outlive the temporary store.
            // Opening creates a missing SQLite file, so a mistyped path reads as empty and every
            // acknowledged id counts as lost.
            for (const auto& record : tovrin::stats::OpenStatsStore(verify)->Records())
                stored.insert(record.id);
            size_t missing = 0;
            // Adds 1 for each acknowledged id the database lacks: with three acknowledged and two
            // of them stored, missing is 1. Stored records that were not acknowledged change
            // nothing.
            for (const auto& id : report.acknowledgedIds) missing += stored.count(id) == 0;
            lost = std::to_string(missing);
        }
        std::printf(
            "| connections | records sent | acknowledged | failed | seconds | requests/s | p50 ms "
            "| p99 ms | max ms | lost |\n|---|---|---|---|---|---|---|---|---|---|\n"
            "| %d | %zu | %zu | %zu | %.2f | %.0f | %.2f | %.2f | %.2f | %s |\n",
            options.connections, report.sent, report.acknowledged, report.failed, report.seconds,
            report.RequestsPerSecond(), report.p50Ms, report.p99Ms, report.maxMs, lost.c_str());
        // Without --verify, lost stays "not checked" and failures alone decide; with it, a single
        // lost record gives 1 even when failed is 0.
        return report.failed == 0 && (lost == "0" || verify.empty()) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "tovrin-stats-load: " << error.what() << "\n";
        return 1;
    }
}
