/*
 * Collects writes from many callers and commits them in batches on its own threads. Submit queues
 * under the mutex; each thread in Run takes a batch and commits it with the mutex released, so
 * callers can go on queueing during a transaction. After Drain the threads empty the queue before
 * they end, so every accepted write is still tried.
 */
#include "stats/BatchWriter.h"

#include <algorithm>

namespace tovrin::stats {

BatchWriter::BatchWriter(StatsStore& store, Observer observer, size_t maxBatch)
    : store_(store), observer_(std::move(observer)), maxBatch_(maxBatch) {
    // At least one thread, even if the store reports 0 writers. threads_ is the last member, so
    // all that Run uses exists before a thread starts.
    for (unsigned i = 0; i < std::max(1u, store.Writers()); ++i)
        threads_.emplace_back([this] { Run(); });
}

BatchWriter::~BatchWriter() {
    Drain();
}

void BatchWriter::Submit(StoreWrite write, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back({std::move(write), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    // Refused after Drain: the callback runs on the caller's own thread, after the mutex is
    // released.
    done(false);
}

// May be called again, as the destructor does, since joined threads are skipped. It must not be
// called from a callback: a writer thread cannot join itself.
void BatchWriter::Drain() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

void BatchWriter::Run() {
    std::vector<Pending> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left
            // No waiting for a batch to fill: whatever arrived during the last commit goes now.
            while (!queue_.empty() && batch.size() < maxBatch_) {
                // With a limit of 1024, one writer and 2500 writes waiting, the batches are 1024,
                // 1024 and 452.
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        Commit(batch);
        batch.clear();
    }
}

void BatchWriter::Commit(std::vector<Pending>& batch) {
    std::vector<StoreWrite> writes;
    writes.reserve(batch.size());
    for (auto& pending : batch) writes.push_back(std::move(pending.write));
    bool stored = false;
    const auto start = std::chrono::steady_clock::now();
    try {
        store_.Write(writes);
        stored = true;
        if (observer_.committed)
            observer_.committed(writes.size(), std::chrono::steady_clock::now() - start);
    } catch (const StatsStoreError& error) {
        if (observer_.failed) observer_.failed(error.what());
    }
    // A batch succeeds or fails as a whole, so each of its callers gets the same answer.
    for (auto& pending : batch) pending.done(stored);
}

}  // namespace tovrin::stats
