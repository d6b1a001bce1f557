#pragma once
// The server's counters, written out in the Prometheus text format for GET /metrics.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace tovrin::stats {

class StatsMetrics {
  public:
    /// `path` is one the server serves, or "other".
    void CountRequest(const std::string& path, int status);
    /// `reason` is a refusal's short name ("not_decimal", "uri_too_long", ...).
    void CountRefusal(const std::string& reason);
    void ObserveCommit(size_t writes, std::chrono::duration<double> took);
    void CountStoreError();
    std::string Text() const;

  private:
    static constexpr std::array<double, 10> kCommitBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                              0.025,  0.05,  0.1,    0.25,  1.0};
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, std::uint64_t> refusals_;
    std::array<std::uint64_t, kCommitBuckets.size()> commitBuckets_{};
    std::uint64_t commits_ = 0;
    double commitSeconds_ = 0;
    std::uint64_t committedWrites_ = 0;
    std::uint64_t storeErrors_ = 0;
};

}  // namespace tovrin::stats
