#pragma once
// A fixed set of worker threads taking jobs from one queue in order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tovrin::stats {

class ThreadPool {
  public:
    /// `threads` 0 means one per hardware thread.
    explicit ThreadPool(unsigned threads);
    /// Runs every job queued so far, then ends the threads.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Post(std::function<void()> job);
    size_t Size() const { return threads_.size(); }

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tovrin::stats
