#pragma once
// The writer of a server process: writes queue up while a transaction commits and go into the
// next one together, so a thousand records cost a few commits instead of a thousand. One
// thread for SQLite; as many as the store takes for a server database, so that a batch need
// not wait for the last one's disk. A write is acknowledged (its callback told true) only once
// its transaction has committed.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "stats/StatsStore.h"

namespace tovrin::stats {

class BatchWriter {
  public:
    /// Called on a writer thread with whether the write is stored.
    using Done = std::function<void(bool stored)>;
    /// Told each commit's size and duration, or a failed batch's error, on a writer thread.
    struct Observer {
        std::function<void(size_t writes, std::chrono::duration<double> took)> committed;
        std::function<void(const std::string& error)> failed;
    };

    BatchWriter(StatsStore& store, Observer observer, size_t maxBatch = 1024);
    /// Commits everything queued, then ends the threads.
    ~BatchWriter();
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    void Submit(StoreWrite write, Done done);
    /// Takes no more writes; returns once every queued one has been committed or failed.
    void Drain();

  private:
    struct Pending {
        StoreWrite write;
        Done done;
    };
    void Run();
    void Commit(std::vector<Pending>& batch);

    StatsStore& store_;
    Observer observer_;
    size_t maxBatch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tovrin::stats
