/*
 * Workers share one queue under mutex_ and sleep on wake_ until Post adds a job or the destructor
 * sets stopping_.
 */
#include "stats/ThreadPool.h"

#include <algorithm>

namespace tovrin::stats {

ThreadPool::ThreadPool(unsigned threads) {
    // hardware_concurrency may return 0 when the count is unknown; one worker still starts then.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void ThreadPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested instead of stopping_, so jobs still queued at shutdown run first.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so jobs can overlap and may call Post themselves.
        job();
    }
}

}  // namespace tovrin::stats
