// tovrin-stats: the reference statistics server for the game's telemetry client.

#include <CLI/CLI.hpp>

#include <csignal>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "stats/StatsServer.h"

namespace {

// A signal handler receives no context, so it reaches the server through this pointer, which is
// null before serving starts and after it ends.
tovrin::stats::StatsServer* running = nullptr;

// Stopping makes Serve return, so main leaves through its normal path and the server and database
// are destroyed in order.
void StopOnSignal(int) {
    if (running != nullptr) running->Stop();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "tovrin-stats: stores the game's encrypted event records and scores in SQLite "
        "and serves the leaderboard (GET /r?, /gr?q=, /ur?q=)."};
    std::string listen = "127.0.0.1:8701";
    std::string database = "tovrin-stats.db";
    std::string deployment = "config/deployment.json";
    app.add_option("--listen", listen, "HOST:PORT to listen on")->capture_default_str();
    app.add_option("--database", database, "SQLite file for records and scores")
        ->capture_default_str();
    app.add_option("--deployment", deployment,
                   "the game's deployment.json, whose aesKey and aesIv decrypt the messages")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // The last colon separates the port, so a host may contain colons itself: "::1:8701" gives
    // "::1" and 8701.
    const auto colon = listen.rfind(':');
    // -1 stands for no usable port. A missing colon or text that stoi rejects leaves it in place,
    // and the range check below reports both; 0 passes and asks for any free port.
    int port = -1;
    try {
        port = colon == std::string::npos ? -1 : std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
    }
    if (port < 0 || port > 65535) {
        std::cerr << "tovrin-stats: --listen wants HOST:PORT, got " << listen << "\n";
        return 2;
    }
    const std::string host = listen.substr(0, colon);

    std::ifstream in(deployment);
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    // The order matters: value() throws on anything but an object, so is_object has to be checked
    // first. Passing this test also guarantees both keys exist for the lookups below.
    if (!in || settings.is_discarded() || !settings.is_object() ||
        !settings.value("aesKey", nlohmann::json()).is_string() ||
        !settings.value("aesIv", nlohmann::json()).is_string()) {
        std::cerr << "tovrin-stats: " << deployment
                  << " is not a deployment file with the texts aesKey and aesIv\n";
        return 2;
    }
    try {
        // Declared before the server, so it is destroyed after it, as the server's reference
        // requires.
        tovrin::stats::StatsDatabase db(database);
        tovrin::stats::StatsServer server(
            db, settings["aesKey"].get<std::string>(), settings["aesIv"].get<std::string>(),
            [](const std::string& line) { std::cerr << "tovrin-stats: " << line << std::endl; });
        const int bound = server.Bind(host, port);
        if (bound < 0) {
            std::cerr << "tovrin-stats: cannot listen on " << listen << "\n";
            return 1;
        }
        // Prints the bound port rather than the requested one, which may have been 0.
        std::cerr << "tovrin-stats: listening on " << host << ":" << bound << ", database "
                  << database << std::endl;
        // Set before the handlers are installed, so the first signal they catch already finds the
        // server.
        running = &server;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        server.Serve();
        running = nullptr;
    } catch (const tovrin::stats::StatsDatabaseError& error) {
        std::cerr << "tovrin-stats: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
