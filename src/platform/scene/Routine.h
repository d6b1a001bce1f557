#pragma once
// Routines: C++20 coroutines that the engine resumes across frames.
//
//   Routine Blink(Behaviour& self) {
//       for (;;) {
//           self.SetEnabled(!self.IsEnabled());
//           co_await WaitForSeconds(0.5);
//       }
//   }
//   StartRoutine(Blink(*this));
//
// A routine body may co_await only the waits below, a RoutineHandle, or another Routine.
// Write routines as member functions or free functions: their parameters (and `this`) are
// copied into the coroutine frame. A lambda coroutine keeps its captures in the lambda object,
// not in the frame, so `StartRoutine([this] { ... }())` with a capturing temporary lambda
// dangles; a capturing lambda must outlive its routine (RegisterRoutine keeps its factories
// alive for the routines they start).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zindle {

class AsyncOperation;
class RoutineScheduler;

/// Names a started routine. Stale handles (the routine ended or was stopped) are harmless:
/// stopping them does nothing and they report not running. Ids are never reused.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    /// Whether the routine still runs (false without a running engine).
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind {
    None,        // running, or ready to run at once
    NextFrame,   // the routine pass of a later frame
    Seconds,     // scaled time reached `until`
    Realtime,    // unscaled time reached `until`
    EndOfFrame,  // the end-of-frame pass
    FixedStep,   // after the next physics step
    Until,       // predicate true, checked each frame
    While,       // predicate false, checked each frame
    Operation,   // operation done, checked each frame
    Routine,     // another routine ended
};

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::uint64_t frame = 0;   // frame count when the wait began
    std::uint64_t serial = 0;  // scheduler pass serial when the wait began
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::uint64_t routine = 0;
};

}  // namespace detail

/// The return type of a routine coroutine. Move-only; it owns the coroutine until it is given
/// to StartRoutine. Creating one runs nothing; an unstarted Routine destroyed frees its frame.
class Routine {
  public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        detail::RoutineWait wait;
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Whether it still holds an unstarted coroutine.
    bool Valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine (for the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

    /// Awaiting a Routine inside another starts it on the same behaviour (running it at once to
    /// its first wait) and resumes the outer routine when it ends.
    struct Awaiter {
        Routine& routine;
        std::uint64_t started = 0;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle outer);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{*this}; }

  private:
    Handle handle_;
};

namespace detail {
/// Shared base of the waits: records what the suspended routine waits for.
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void Suspend(Routine::Handle routine, RoutineWait wait) const;
};
}  // namespace detail

/// Resumes in the routine pass (after Update) of the next frame.
struct NextFrame : detail::WaitAwaiter {
    void await_suspend(Routine::Handle routine) const;
};

/// Resumes in the first routine pass at which `seconds` of scaled time have passed since the
/// wait began (never in the same frame).
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    void await_suspend(Routine::Handle routine) const;
};

/// As WaitForSeconds, in unscaled time.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    void await_suspend(Routine::Handle routine) const;
};

/// Resumes at the end of the current frame (after rendering and the immediate-mode pass); when
/// awaited during the end-of-frame pass itself, at the end of the next frame.
struct WaitForEndOfFrame : detail::WaitAwaiter {
    void await_suspend(Routine::Handle routine) const;
};

/// Resumes after the next physics step (its FixedUpdates, the physics step and contact
/// dispatch).
struct WaitForFixedUpdate : detail::WaitAwaiter {
    void await_suspend(Routine::Handle routine) const;
};

/// Resumes in the first routine pass of a later frame at which the predicate holds. An
/// exception from the predicate ends the routine, logged.
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle routine) const;
};

/// Resumes in the first routine pass of a later frame at which the predicate is false.
struct WaitWhile : detail::WaitAwaiter {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle routine) const;
};

/// Resumes once the operation is done, in the routine pass; an operation already done (or
/// null) does not suspend. The wait keeps the operation alive.
struct WaitFor {
    explicit WaitFor(std::shared_ptr<AsyncOperation> operation) : operation(std::move(operation)) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const;
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Awaiting a handle resumes when that routine ends (finishes, is stopped, or its behaviour
/// goes); a routine not running does not suspend.
struct RoutineHandleAwaiter {
    RoutineHandle handle;
    bool await_ready() const;
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) {
    return RoutineHandleAwaiter{handle};
}

}  // namespace zindle
