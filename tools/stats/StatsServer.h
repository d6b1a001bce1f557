#pragma once
// The reference statistics server: it decrypts the game's messages with the deployment's key
// and IV, stores event records and scores, and answers leaderboard reads as JSON.

#include <functional>
#include <memory>
#include <string>

#include "stats/StatsDatabase.h"

namespace httplib {
class Server;
}

namespace tovrin::stats {

class StatsServer {
  public:
    /// Writes one line of the server's log (refused queries, start-up); never given a secret.
    using LogSink = std::function<void(const std::string&)>;

    StatsServer(StatsDatabase& database, std::string key, std::string iv, LogSink log);
    ~StatsServer();
    StatsServer(const StatsServer&) = delete;
    StatsServer& operator=(const StatsServer&) = delete;

    /// Binds `host`:`port` (0 for any free port); returns the port, or -1 when it cannot bind.
    int Bind(const std::string& host, int port);
    /// Serves until Stop; call after Bind.
    void Serve();
    void Stop();
    /// Whether Serve's loop is running (Stop takes effect only once it is).
    bool IsRunning() const;

  private:
    void Install();

    StatsDatabase& database_;
    std::string key_;
    std::string iv_;
    LogSink log_;
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace tovrin::stats
