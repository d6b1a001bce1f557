/*
 * Implements the waits a routine can co_await. Each awaiter describes its condition as a
 * RoutineWait, and WaitAwaiter::Suspend stamps it and stores it in the routine's promise, where it
 * stays while the routine is suspended. The promise must already point at its scheduler, because
 * the clock and the pass number are read through it.
 */
#include "platform/Routine.h"

#include "platform/AsyncOperation.h"
#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"
#include "platform/Time.h"

namespace zindle {

// Id 0 stands for no routine. HasCurrent is tested before Current, so a handle that outlives the
// engine reads as not running.
bool RoutineHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().Routines().IsRunning(*this);
}

// A Routine owns its coroutine frame. The old frame is destroyed first, and the exchange empties
// the source so that its destructor does not destroy the same frame again.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Hands the inner routine to the scheduler under the same owner as the outer one, then makes the
// outer one wait for the inner id. Returning false resumes the outer routine at once, true leaves
// it suspended.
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

// Adds the frame count and the scheduler's pass number at which the wait began.
void WaitAwaiter::Suspend(Routine::Handle routine, RoutineWait wait) const {
    RoutineScheduler& scheduler = *routine.promise().scheduler;
    wait.frame = scheduler.GetTime().frameCount();
    wait.serial = scheduler.PassSerial();
    routine.promise().wait = std::move(wait);
}

}  // namespace detail

void NextFrame::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.kind = detail::WaitKind::NextFrame});
}

// The deadline is absolute: at frame time 10, a wait of 0.5 seconds gives 10.5.
void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    const Time& time = routine.promise().scheduler->GetTime();
    Suspend(routine, {.kind = detail::WaitKind::Seconds, .until = time.frameTime() + seconds});
}

// Measured on unscaled time, unlike WaitForSeconds.
void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
    const Time& time = routine.promise().scheduler->GetTime();
    Suspend(routine, {.kind = detail::WaitKind::Realtime, .until = time.unscaledTime() + seconds});
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.kind = detail::WaitKind::EndOfFrame});
}

void WaitForFixedUpdate::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.kind = detail::WaitKind::FixedStep});
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.kind = detail::WaitKind::Until, .predicate = predicate});
}

void WaitWhile::await_suspend(Routine::Handle routine) const {
    Suspend(routine, {.kind = detail::WaitKind::While, .predicate = predicate});
}

// A null or finished operation does not suspend the routine at all.
bool WaitFor::await_ready() const { return !operation || operation->IsDone(); }

void WaitFor::await_suspend(Routine::Handle routine) const {
    detail::WaitAwaiter{}.Suspend(routine,
                                  {.kind = detail::WaitKind::Operation, .operation = operation});
}

// An empty handle or an ended routine lets the caller go straight on.
bool RoutineHandleAwaiter::await_ready() const { return !handle.IsRunning(); }

void RoutineHandleAwaiter::await_suspend(Routine::Handle routine) const {
    detail::WaitAwaiter{}.Suspend(routine,
                                  {.kind = detail::WaitKind::Routine, .routine = handle.id});
}

}  // namespace zindle
