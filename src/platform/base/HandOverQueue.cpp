#include "platform/base/HandOverQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/base/Log.h"

namespace zindle {

void HandOverQueue::Post(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

std::size_t HandOverQueue::RunPending() {
    // Taking the whole queue at once fixes this frame's batch: whatever the actions post lands in
    // the emptied member queue and waits for the next frame.
    std::deque<Action> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (Action& action : batch) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::Error(std::string("main-thread action failed: ") + error.what());
        } catch (...) {
            Log::Error("main-thread action failed with an unknown exception");
        }
        // Free what the action captured now, on the main thread, rather than at the end of the
        // batch.
        action = nullptr;
    }
    return batch.size();
}

std::size_t HandOverQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace zindle
