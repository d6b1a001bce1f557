/*
 * Drives a repeating tick over a shared list of entries. StartTimer starts the Repeat routine,
 * which calls Run and then waits; Run ticks the targets and afterwards erases the marked entries.
 * RemoveTimerEvent only sets a flag, so a target may call it from inside its own tick without
 * shifting the list.
 */
#include "script/TimerManager.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace tovrin {

void TimerManager::StartTimer(float value) {
    // Ending the old routine first keeps a second start from ticking the entries twice per
    // interval.
    StopTimer();
    interval = value;
    timer_ = StartRoutine(Repeat(value));
}

void TimerManager::StopTimer() {
    if (timer_) StopRoutine(timer_);
    timer_ = {};
}

zindle::Routine TimerManager::Repeat(float every) {
    for (;;) {
        Run();
        co_await zindle::WaitForSeconds(every);
    }
}

bool TimerManager::Listed(const std::shared_ptr<TimerInfo>& info) const {
    return std::find(objects.begin(), objects.end(), info) != objects.end();
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (!info || Listed(info)) return;
    if (dynamic_cast<ITimerBehaviour*>(info->target.Get()) == nullptr) {
        zindle::Log::Error("AddTimerEvent: the target of \"" + info->className +
                           "\" cannot receive timer ticks");
        return;
    }
    objects.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Listed(info)) info->delete_ = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Listed(info)) info->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Listed(info)) info->stop = false;
}

void TimerManager::Run() {
    if (objects.empty()) return;
    // The count is read again at each step: a target may add entries while it ticks.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A copy of the shared pointer, since entries added during TimerUpdate may reallocate the
        // vector.
        auto entry = objects[i];
        if (entry->delete_ || entry->stop) continue;
        if (auto* target = dynamic_cast<ITimerBehaviour*>(entry->target.Get())) {
            target->TimerUpdate();
        }
        ++entry->tick;
    }
    // Going backwards, an erase shifts only entries that were already checked.
    for (std::size_t i = objects.size(); i-- > 0;) {
        if (objects[i]->delete_) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace tovrin
