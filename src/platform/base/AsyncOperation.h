#pragma once
// An operation that finishes over several frames (web request, asset load, bundle fetch).

#include <atomic>

namespace zindle {

/// Base of every asynchronous operation a routine can wait for (WaitFor). Derived classes
/// report completion with MarkDone and progress with SetProgress; both are safe to call from a
/// worker thread, but routines waiting for the operation resume on the main thread, in the
/// routine pass of a frame after it is done.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    /// Whether the operation has finished (successfully or not).
    virtual bool IsDone() const { return done_.load(); }
    /// Progress from 0 to 1 (1 once done).
    virtual float Progress() const { return IsDone() ? 1.0f : progress_.load(); }

  protected:
    void SetProgress(float progress) { progress_.store(progress); }
    void MarkDone() { done_.store(true); }

  private:
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0.0f};
};

}  // namespace zindle
