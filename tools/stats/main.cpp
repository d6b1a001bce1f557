// tovrin-stats: the reference statistics server for the game's telemetry client.

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/CommandLine.h"
#include "app/ProgramVersion.h"
#include "stats/StatsServer.h"

namespace {

// Exit statuses: 0 after a stop asked by SIGTERM or SIGINT, 1 when the store or the address
// fails, 2 for a usage error (a bad option, a missing or unfit deployment file).

void Say(const std::string& line) {
    std::cerr << "tovrin-stats: " << line << std::endl;
}

/// Turns SIGTERM and SIGINT into a stop of the server from a thread of its own, so the stop
/// may take locks; blocked in every other thread, which inherit the mask from main.
class SignalWatcher {
  public:
    SignalWatcher() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        // A shell starts background jobs with SIGINT ignored; a blocked signal of the default
        // action stays pending for sigtimedwait instead.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    }
    ~SignalWatcher() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    void Watch(tovrin::stats::StatsServer& server) {
        thread_ = std::thread([this, &server] {
            const timespec tick{0, 100'000'000};
            while (!done_) {
                const int signal = sigtimedwait(&signals_, nullptr, &tick);
                if (signal > 0) {
                    Say(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                        ": answering the requests in flight and committing");
                    server.Stop();
                }
            }
        });
    }

  private:
    sigset_t signals_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "tovrin-stats: stores the game's encrypted event records and scores (SQLite, or "
        "PostgreSQL shared by several servers) and serves the leaderboard (GET /r?, /gr?q=, "
        "/ur?q=, /healthz, /metrics)."};
    app.name("tovrin-stats");
    app.set_version_flag("--version", std::string("tovrin-stats ") + tovrin::app::kProgramVersion);
    std::string listen = "127.0.0.1:8701";
    std::string database = "tovrin-stats.db";
    std::string deployment = "config/deployment.json";
    unsigned threads = 0;
    size_t maxConnections = 1024;
    app.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free port)")
        ->capture_default_str();
    app.add_option("--database", database,
                   "SQLite file for records and scores, or a postgresql:// URI")
        ->capture_default_str();
    app.add_option("--deployment", deployment,
                   "the game's deployment.json, whose aesKey and aesIv decrypt the messages")
        ->capture_default_str();
    app.add_option("--threads", threads, "handler threads (0: one per hardware thread)")
        ->capture_default_str();
    app.add_option("--max-connections", maxConnections,
                   "open connections beyond this are answered 503")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    if (auto status = tovrin::app::ParseCommandLine(app, "tovrin-stats", argc, argv))
        return *status;

    const auto colon = listen.rfind(':');
    int port = -1;
    try {
        port = colon == std::string::npos ? -1 : std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
    }
    if (port < 0 || port > 65535) {
        return tovrin::app::UsageError("tovrin-stats", "--listen wants HOST:PORT, got " + listen);
    }
    const std::string host = listen.substr(0, colon);

    if (!std::filesystem::exists(deployment)) {
        return tovrin::app::UsageError("tovrin-stats",
                                       "the deployment file " + deployment + " does not exist");
    }
    std::ifstream in(deployment);
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    if (!in || settings.is_discarded() || !settings.is_object() ||
        !settings.value("aesKey", nlohmann::json()).is_string() ||
        !settings.value("aesIv", nlohmann::json()).is_string()) {
        return tovrin::app::UsageError(
            "tovrin-stats",
            deployment + " is not a deployment file with the texts aesKey and aesIv");
    }

    SignalWatcher signals;  // before any thread starts, so that all of them block the signals
    try {
        auto store = tovrin::stats::OpenStatsStore(database);
        tovrin::stats::HttpServerOptions options;
        options.threads = threads;
        options.maxConnections = maxConnections;
        tovrin::stats::StatsServer server(*store, settings["aesKey"].get<std::string>(),
                                          settings["aesIv"].get<std::string>(), Say, options);
        const int bound = server.Bind(host, port);
        if (bound < 0) {
            Say("cannot listen on " + listen);
            return 1;
        }
        Say("listening on " + host + ":" + std::to_string(bound) + ", " +
            std::to_string(server.Threads()) + " threads, " + store->Kind() + " database " +
            tovrin::stats::PrintableDatabase(database));
        signals.Watch(server);
        server.Serve();
        Say("stopped; every acknowledged write is committed");
    } catch (const tovrin::stats::StatsStoreError& error) {
        Say(error.what());
        return 1;
    }
    return 0;
}
