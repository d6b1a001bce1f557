/*
 * Turns a position in seconds into written values. GoTo clamps the position, calls Startup once
 * when the delay is over, has Locate split the remaining time into a cycle and local seconds,
 * passes these to Apply and then settles the finished state. A value tween's Apply asks Progress
 * for a factor and blends start_ and end_ with it. Reads and writes hold the guard object; finding
 * it gone marks the tween and its parents lost, which keeps onComplete from running.
 */
#include "platform/tween/Tween.h"

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/tween/Sequence.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindle {

Tween::Tween(double duration) : duration_(duration) {
    if (!std::isfinite(duration) || duration < 0)
        throw std::invalid_argument("tween duration must be a finite number of seconds, 0 or more");
}

Tween::~Tween() = default;

double Tween::Span() const {
    // An endless tween of no duration still has a finite span, its delay, because it ends the
    // instant it starts. Otherwise a loop count of 0 counts as 1: delay 0.5, duration 2 and 3
    // loops give 6.5.
    if (loops < 0 && duration_ > 0) return kInfinite;
    return delay + duration_ * std::max(loops, 1);
}

void Tween::GoTo(double position) {
    const double span = Span();
    position = std::clamp(position, 0.0, span);
    if (span - position < kTimeEpsilon) position = span;
    // Stored before the delay check below, so Position() also advances while the delay is still
    // running.
    position_ = position;
    const double active = position - delay;
    if (!started_) {
        if (active < -kTimeEpsilon) return;
        started_ = true;
        Startup();
    }
    int cycle = 0;
    double local = 0;
    bool finished = false;
    Locate(std::max(active, 0.0), cycle, local, finished);
    Apply(cycle, local);
    if (!finished) {
        // Going back from the end rearms completion, so arriving there again runs onComplete
        // again. `killed` is tested after Apply because a setter may kill its own tween.
        finished_ = false;
    } else if (!finished_ && !killed) {
        finished_ = true;
        if (onComplete && !lost_) RunCallback(onComplete, "tween completion");
    }
}

void Tween::Locate(double active, int& cycle, double& local, bool& finished) const {
    // A tween of no duration is one instant: it ends as soon as it starts, whatever its loops.
    if (duration_ <= 0) {
        cycle = std::max(loops, 1) - 1;
        local = 0;
        finished = true;
        return;
    }
    // The end belongs to the last cycle: with duration 2 and 3 loops, 6 seconds gives cycle 2 at
    // local 2, not cycle 3 at local 0.
    if (loops >= 0 && active >= duration_ * std::max(loops, 1) - kTimeEpsilon) {
        cycle = std::max(loops, 1) - 1;
        local = duration_;
        finished = true;
        return;
    }
    // The epsilon moves a position just short of a boundary into the next cycle: with duration 2,
    // 3.9999995 gives cycle 2, and the slightly negative local time becomes 0.
    cycle = static_cast<int>(std::floor((active + kTimeEpsilon) / duration_));
    local = std::max(active - cycle * duration_, 0.0);
    finished = false;
}

void Tween::Finish() {
    if (loops < 0) {
        // Endless loops end after the cycle in progress; a Yoyo plays on to a forward end.
        const double active = std::max(position_ - delay, 0.0);
        // With duration 2 and 3 active seconds this gives 2 cycles, which a Yoyo raises to 3.
        // `loops` must be finite before Span() is called below, or the target position would be
        // infinite.
        int cycles = duration_ > 0 ? static_cast<int>(std::floor(active / duration_)) + 1 : 1;
        if (loopType == LoopType::Yoyo && cycles % 2 == 0) ++cycles;
        loops = cycles;
    }
    GoTo(Span());
}

double Tween::Progress(int cycle, double local) {
    const double d = Duration();
    const double t = IsReversed(cycle) ? d - local : local;
    const float fraction = d > 0 ? static_cast<float>(std::clamp(t / d, 0.0, 1.0)) : 1.0f;
    double progress = Evaluate(ease, fraction, overshoot);
    if (customEase) {
        float custom = 0;
        const bool ran =
            SafeCall(nullptr, "tween ease curve", [&] { custom = customEase(fraction); });
        if (ran && std::isfinite(custom)) {
            progress = custom;
        } else {
            // A curve that fails or answers no number would fail every frame: the tween goes on
            // with its ease.
            if (ran) Log::Error("a tween's ease curve gave a value that is not a finite number");
            customEase = nullptr;
        }
    }
    // A quarter of linear progress in cycle 2 becomes 2.25, so a tween from 0 to 10 writes 22.5.
    if (loopType == LoopType::Incremental) progress += cycle;
    return progress;
}

void Tween::SetTarget(const Handle<Object>& target) {
    target_ = target;
    // Remembers that a target was given, since a handle whose object has died tests false just
    // like an empty one.
    hasTarget_ = static_cast<bool>(target);
}

bool Tween::ActsOn(const std::function<bool(const Object&)>& match) const {
    const Object* target = target_.Get();
    return target != nullptr && match(*target);
}

bool Tween::TargetsAlive() const {
    return !hasTarget_ || static_cast<bool>(target_);
}

void Tween::ApplyFrom() {
    throw std::logic_error("only a value tween can play from its end value");
}

void Tween::SetRelative(bool) {
    throw std::logic_error("only a value tween can take a relative end value");
}

void Tween::MarkLost() {
    // One lost item also marks each sequence around it.
    for (Tween* tween = this; tween != nullptr; tween = tween->parent) tween->lost_ = true;
}

void Tween::RunCallback(const std::function<void()>& callback, const char* what) {
    SafeCall(nullptr, what, callback);
}

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, const T& end, double duration,
                          const Handle<Object>& guard)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      guard_(guard),
      guarded_(static_cast<bool>(guard)),
      end_(end) {
    if (!getter_ || !setter_)
        throw std::invalid_argument("a value tween needs a getter and a setter");
    if (guarded_) SetTarget(guard);
}

template <class T>
bool ValueTween<T>::TargetsAlive() const {
    return Tween::TargetsAlive() && (!guarded_ || static_cast<bool>(guard_));
}

template <class T>
bool ValueTween<T>::Read(T& value) {
    // Holding the object while the getter runs keeps it in memory even if the getter destroys it.
    auto keep = guard_.Lock();
    if (guarded_ && !keep) {
        MarkLost();
        return false;
    }
    value = getter_();
    return true;
}

template <class T>
void ValueTween<T>::Write(const T& value) {
    auto keep = guard_.Lock();
    if (guarded_ && !keep) {
        MarkLost();
        return;
    }
    setter_(value);
}

template <class T>
void ValueTween<T>::ApplyFrom() {
    T current{};
    if (!Read(current)) return;
    // With a current value of 4 and an end of 10, the tween now runs from 10 to 4, or from 14 to 4
    // when relative.
    start_ = relative_ ? current + end_ : end_;
    end_ = current;
    fromApplied_ = true;
    Write(start_);
}

template <class T>
void ValueTween<T>::Startup() {
    // Both ends are already final after ApplyFrom; a relative tween would otherwise add its start
    // to end_ a second time.
    if (fromApplied_) return;
    if (!Read(start_)) return;
    if (relative_) end_ = start_ + end_;
}

template <class T>
void ValueTween<T>::Apply(int cycle, double local) {
    const double progress = Progress(cycle, local);
    // The ends are written exactly, not as start + change * 1, which may round off.
    if (progress == 1.0) {
        Write(end_);
    } else if (progress == 0.0) {
        Write(start_);
    } else {
        Write(start_ + (end_ - start_) * static_cast<float>(progress));
    }
}

// The member templates are defined in this source file, so other files can link only against the
// types instantiated here.
template class ValueTween<float>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<glm::vec4>;

}  // namespace zindle
