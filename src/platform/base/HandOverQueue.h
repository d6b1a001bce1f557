#pragma once
// A queue of actions that any thread posts and one thread (the main thread) runs in batches.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace zindle {

/// Hands work from worker threads to the main thread. Post is safe from any thread; RunPending
/// runs on the main thread. Whoever posts to the queue must be gone before it is destroyed;
/// destroying it drops the actions still queued, unrun.
class HandOverQueue {
  public:
    using Action = std::function<void()>;

    HandOverQueue() = default;
    HandOverQueue(const HandOverQueue&) = delete;
    HandOverQueue& operator=(const HandOverQueue&) = delete;

    /// Queues `action` for the next RunPending. Any thread. Empty actions are ignored.
    void Post(Action action);

    /// Runs the actions queued before the call, in posting order; actions they post wait for the
    /// next call. An action that throws is logged as an error and the rest still run. Main thread
    /// only; an action must not destroy the queue. Returns how many actions ran.
    std::size_t RunPending();

    /// Actions waiting for the next RunPending. Any thread.
    std::size_t PendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Action> queue_;
};

}  // namespace zindle
