#pragma once
// A running tween: the timing every tween shares (delay, duration, loops, ease) and the value
// tween that writes through a getter and a setter. Owned by the TweenSystem; code outside the
// engine holds a TweenHandle instead.

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace zindle {

class Sequence;

/// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart,  ///< jump back to the start value and play forward again
    Yoyo,     ///< play backward to the start value, then forward, and so on
    /// each loop goes on from where the last one ended, by the same change again (a value tween
    /// from 0 to 10 plays 0..10, 10..20, ...)
    Incremental,
};

/// Base of value tweens and sequences. A tween's position runs from 0 to Span(): first its
/// delay, then `loops` cycles of Duration() each. Start values are taken when the delay is over.
class Tween {
  public:
    /// Positions this close to an end count as reached, so a tween fed frame lengths that add up
    /// to its duration ends on that frame despite rounding.
    static constexpr double kTimeEpsilon = 1e-6;
    static constexpr double kInfinite = std::numeric_limits<double>::infinity();

    /// `duration` in seconds (one cycle), finite and not negative.
    explicit Tween(double duration);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Timing settings only take effect before the tween first advances.
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    /// A curve of the caller's own, used in place of `ease` when set: the progress at time
    /// fraction t in [0, 1]. The ends are not forced, so a curve may come back to its start.
    std::function<float(float)> customEase;
    double delay = 0;
    /// Number of cycles; -1 repeats forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    /// Advance with unscaled time instead of scaled game time.
    bool ignoreTimeScale = false;
    bool paused = false;
    /// Runs when the tween reaches its end (also through Kill with complete).
    std::function<void()> onComplete;

    /// Seconds of one cycle.
    double Duration() const { return duration_; }
    /// Delay plus every cycle; kInfinite with endless loops.
    double Span() const;
    /// Current position in [0, Span()].
    double Position() const { return position_; }
    bool IsStarted() const { return started_; }
    bool IsFinished() const { return finished_; }

    /// Moves to `position` (clamped to [0, Span()]) and writes the values of that moment. Takes
    /// the start values first when the delay ends here; runs onComplete on reaching the end.
    void GoTo(double position);
    /// Moves to the end. Endless loops are cut after the current cycle (a Yoyo after the next
    /// forward one) so that the end value is written.
    void Finish();

    /// The object used for KillTarget and, when set, for liveness: once it is destroyed the
    /// tween is dropped without completing.
    void SetTarget(const Handle<Object>& target);
    /// The target while it is alive, else null.
    const Object* TargetObject() const { return target_.Get(); }
    /// Whether `match` holds for this tween's live target or, for a sequence, for one of its
    /// items'. Decides which tweens KillTarget reaches.
    virtual bool ActsOn(const std::function<bool(const Object&)>& match) const;
    /// False once an object this tween needs has been destroyed.
    virtual bool TargetsAlive() const;
    /// Set when a write found its object destroyed; the owner then drops the tween silently.
    bool LostTarget() const { return lost_; }

    /// Reverses the end and the current value, so the tween plays from its given value to the
    /// current one; writes the new start at once. Value tweens only; others throw logic_error.
    virtual void ApplyFrom();
    /// Makes the end value an offset from the start value. Value tweens only.
    virtual void SetRelative(bool relative);
    virtual bool IsSequence() const { return false; }

    // Bookkeeping of the owner.
    Sequence* parent = nullptr;
    bool killed = false;
    /// Set while GoTo runs, so a completion requested from inside waits for it to return.
    bool busy = false;
    bool finishRequested = false;
    std::uint32_t slot = 0;
    /// Frame count at creation: a tween does not advance in the frame it was created in.
    std::uint64_t createdFrame = 0;

  protected:
    /// Takes the start values; called once, when the delay is over.
    virtual void Startup() = 0;
    /// Writes the values of cycle `cycle` at `local` seconds into it (before any reversal).
    virtual void Apply(int cycle, double local) = 0;
    /// Whether a cycle plays backward.
    bool IsReversed(int cycle) const { return loopType == LoopType::Yoyo && cycle % 2 == 1; }
    /// The eased progress at `local` seconds into cycle `cycle`: 0 at the start value, 1 at the
    /// end value, reversed on the backward cycles of a Yoyo, and counting on past 1 on the later
    /// cycles of an Incremental loop.
    /// A custom curve that throws or answers a non-finite number is logged and dropped.
    double Progress(int cycle, double local);
    void MarkLost();
    void SetDuration(double duration) { duration_ = duration; }
    /// Runs a callback; an exception escaping it is logged (naming `what`) and swallowed.
    static void RunCallback(const std::function<void()>& callback, const char* what);

  private:
    void Locate(double active, int& cycle, double& local, bool& finished) const;

    double duration_;
    double position_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool lost_ = false;
    bool hasTarget_ = false;
    Handle<Object> target_;
};

/// A tween of one value of type T (float or a glm vector) between a start and an end value.
template <class T>
class ValueTween final : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    /// `guard`, when not empty, is the object the getter and setter reach into: the tween is
    /// dropped once it is destroyed, and it is the default target.
    ValueTween(Getter getter, Setter setter, const T& end, double duration,
               const Handle<Object>& guard);

    bool TargetsAlive() const override;
    void ApplyFrom() override;
    void SetRelative(bool relative) override { relative_ = relative; }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

  protected:
    void Startup() override;
    void Apply(int cycle, double local) override;

  private:
    bool Read(T& value);
    void Write(const T& value);

    Getter getter_;
    Setter setter_;
    Handle<Object> guard_;
    bool guarded_;
    T start_{};
    T end_;
    bool relative_ = false;
    bool fromApplied_ = false;
};

}  // namespace zindle
