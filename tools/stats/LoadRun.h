#pragma once
// A bounded load on a statistics server on this machine: distinct event records, encrypted as
// the game sends them, over kept-alive connections, each waiting for its reply before the next
// request. Used by the load tool and by the tests that kill a server under load.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace tovrin::stats {

struct LoadOptions {
    /// A loopback address only: the load is for measuring a server here, never another's.
    std::string host = "127.0.0.1";
    int port = 8701;
    int connections = 8;
    size_t records = 20000;
    /// The run stops here even when records remain.
    std::chrono::milliseconds timeLimit{60000};
    std::string key;
    std::string iv;
};

struct LoadReport {
    size_t sent = 0;
    size_t acknowledged = 0;
    size_t failed = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    /// The "_id" of every record answered 200.
    std::vector<std::string> acknowledgedIds;

    double RequestsPerSecond() const { return seconds > 0 ? acknowledged / seconds : 0; }
};

/// Limits the tool keeps to.
inline constexpr int kMaxLoadConnections = 64;
inline constexpr size_t kMaxLoadRecords = 1'000'000;
inline constexpr std::chrono::seconds kMaxLoadTime{300};

/// Whether `host` names this machine's loopback interface.
bool IsLoopback(const std::string& host);

/// Runs the load. `stop`, when given, ends it early once set; `acknowledged`, when given,
/// counts the replies of 200 as they come. Throws std::invalid_argument for options beyond the
/// limits or a host that is not loopback.
LoadReport RunLoad(const LoadOptions& options, const std::atomic<bool>* stop = nullptr,
                   std::atomic<size_t>* acknowledged = nullptr);

}  // namespace tovrin::stats
