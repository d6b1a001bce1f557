/*
 * Turns each co_await into a RoutineWait stored in the suspended routine's promise. The
 * await_suspend functions fill in the kind and its condition, then Suspend stamps the moment the
 * wait began. All of them reach the scheduler through the promise, so it must be set there before
 * the body first waits.
 */
#include "platform/scene/Routine.h"

#include "platform/base/AsyncOperation.h"
#include "platform/base/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RoutineScheduler.h"

namespace zindle {

bool RoutineHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().Routines().IsRunning(*this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the coroutine and keep a dangling handle.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// The handle is empty after Release or a move, so only a coroutine still owned here is freed.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Starts the inner routine under the outer one's owner, then parks the outer on the inner's id.
// Returning false resumes the outer at once, with no wait recorded.
bool Routine::Awaiter::await_suspend(Handle outer) {
    RoutineScheduler& scheduler = *outer.promise().scheduler;
    RoutineHandle inner =
        scheduler.Start(std::move(routine), scheduler.OwnerOf(outer.promise().id));
    // An inner routine that ended without waiting lets the outer one go straight on.
    if (!scheduler.IsRunning(inner)) return false;
    detail::RoutineWait wait;
    wait.kind = detail::WaitKind::Routine;
    wait.routine = inner.id;
    detail::WaitAwaiter{}.Suspend(outer, std::move(wait));
    return true;
}

namespace detail {

// Overwrites frame and serial whatever the caller put there; they tell a later pass from the one
// in which the wait began.
void WaitAwaiter::Suspend(Routine::Handle routine, RoutineWait wait) const {
    RoutineScheduler& scheduler = *routine.promise().scheduler;
    wait.frame = scheduler.GetTime().frameCount();
    wait.serial = scheduler.PassSerial();
    routine.promise().wait = std::move(wait);
}

}  // namespace detail

namespace {
detail::RoutineWait WaitOf(detail::WaitKind kind) {
    detail::RoutineWait wait;
    wait.kind = kind;
    return wait;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle routine) const {
    Suspend(routine, WaitOf(detail::WaitKind::NextFrame));
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    auto wait = WaitOf(detail::WaitKind::Seconds);
    // The deadline is fixed here, once: 0.5 s awaited at frame time 10 gives 10.5.
    wait.until = routine.promise().scheduler->GetTime().frameTime() + seconds;
    Suspend(routine, std::move(wait));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
    auto wait = WaitOf(detail::WaitKind::Realtime);
    // Read from the unscaled clock, so the time scale does not stretch or shorten this wait.
    wait.until = routine.promise().scheduler->GetTime().unscaledTime() + seconds;
    Suspend(routine, std::move(wait));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const {
    Suspend(routine, WaitOf(detail::WaitKind::EndOfFrame));
}

void WaitForFixedUpdate::await_suspend(Routine::Handle routine) const {
    Suspend(routine, WaitOf(detail::WaitKind::FixedStep));
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    auto wait = WaitOf(detail::WaitKind::Until);
    // The wait holds its own copy of the predicate, including anything captured by value.
    wait.predicate = predicate;
    Suspend(routine, std::move(wait));
}

void WaitWhile::await_suspend(Routine::Handle routine) const {
    auto wait = WaitOf(detail::WaitKind::While);
    wait.predicate = predicate;
    Suspend(routine, std::move(wait));
}

bool WaitFor::await_ready() const {
    // A null operation counts as done, so the routine goes on without suspending.
    return !operation || operation->IsDone();
}

void WaitFor::await_suspend(Routine::Handle routine) const {
    auto wait = WaitOf(detail::WaitKind::Operation);
    wait.operation = operation;
    detail::WaitAwaiter{}.Suspend(routine, std::move(wait));
}

// Also true for id 0 and when no engine exists, so neither case suspends.
bool RoutineHandleAwaiter::await_ready() const {
    return !handle.IsRunning();
}

void RoutineHandleAwaiter::await_suspend(Routine::Handle routine) const {
    auto wait = WaitOf(detail::WaitKind::Routine);
    wait.routine = handle.id;
    detail::WaitAwaiter{}.Suspend(routine, std::move(wait));
}

}  // namespace zindle
