#pragma once
// The reference statistics server: it decrypts the game's messages with the deployment's key
// and IV, stores event records and scores through one batch writer, answers leaderboard reads
// as JSON, and serves /healthz and /metrics.

#include <functional>
#include <memory>
#include <string>

#include "stats/BatchWriter.h"
#include "stats/HttpServer.h"
#include "stats/StatsMetrics.h"
#include "stats/StatsStore.h"

namespace tovrin::stats {

class StatsServer {
  public:
    /// Writes one line of the server's log (refusals, store errors); never given a secret.
    using LogSink = std::function<void(const std::string&)>;

    StatsServer(StatsStore& store, std::string key, std::string iv, LogSink log,
                HttpServerOptions options = {});
    ~StatsServer();
    StatsServer(const StatsServer&) = delete;
    StatsServer& operator=(const StatsServer&) = delete;

    /// Binds `host`:`port` (0 for any free port); returns the port, or -1 when it cannot bind.
    int Bind(const std::string& host, int port);
    /// Serves until Stop; then answers the requests in flight, commits every queued write and
    /// returns. Call once, after Bind.
    void Serve();
    /// Safe from any thread, a signal watcher's included.
    void Stop();
    bool IsRunning() const;
    size_t Threads() const;

  private:
    void Handle(const HttpRequest& request, HttpServer::Respond respond);
    HttpResponse Refused(const std::string& path, const std::string& remote, int status,
                         const std::string& code, const std::string& reason);
    HttpResponse OnProtocolRefusal(const ProtocolRefusal& refusal);

    StatsStore& store_;
    std::string key_;
    std::string iv_;
    LogSink log_;
    StatsMetrics metrics_;
    BatchWriter writer_;
    HttpServer http_;
    /// When a connection was last refused at the cap with a log line: one line a second.
    std::chrono::steady_clock::time_point lastCapLine_{};
};

}  // namespace tovrin::stats
