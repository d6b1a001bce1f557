#pragma once
// Handles to running tweens and sequences.

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zindle {

class TweenRegistry;

/// Refers to one tween by slot and generation. Once the tween has completed or been killed the
/// handle is stale: queries answer false or 0 and every other call does nothing, also after the
/// slot is reused and after the tween system is gone. Copy freely. Main thread only.
///
/// The setters return the handle for chaining:
///   tweens.MoveLocal(t, to, 0.5f).SetEase(Ease::OutSine).SetDelay(0.1f).OnComplete(fn);
/// SetDelay, SetLoops, SetRelative and From only work before the tween first advances, and
/// SetDelay and SetLoops not on a tween inside a sequence; otherwise they log a warning and do
/// nothing.
class TweenHandle {
  public:
    TweenHandle() = default;

    /// Not yet completed and not killed. A tween inside a sequence is active as long as its
    /// sequence is.
    bool IsActive() const;
    /// Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    /// Stops the tween. With `complete` it first jumps to its end: end values are written and
    /// the completion callback runs, at once (a tween with endless loops ends after its current
    /// cycle). Without, values stay where they are and no callback runs. A tween inside a
    /// sequence cannot be killed on its own (logs a warning).
    void Kill(bool complete = false) const;
    /// Kill(true).
    void Complete() const { Kill(true); }
    /// Stops advancing / advances again. Top-level tweens only.
    void Pause() const;
    void Play() const;

    /// The curve (default Ease::OutQuad). `overshoot` is for Ease::OutBack. A sequence's own
    /// timeline is always linear: on a sequence this logs a warning and does nothing.
    TweenHandle SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
    /// A curve of one's own: progress (0 at the start value, 1 at the end) for the time fraction
    /// t in [0, 1]. It replaces the ease until SetEase(Ease) is called again; one that throws or
    /// answers a non-finite number is logged and dropped.
    TweenHandle SetEase(std::function<float(float)> curve) const;
    /// Seconds to wait before starting; 0 or less means none. Start values are taken when the
    /// wait is over.
    TweenHandle SetDelay(float seconds) const;
    /// `loops` cycles in all (1: play once; -1: forever).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// The end value is added to the start value instead of replacing it.
    TweenHandle SetRelative(bool relative = true) const;
    /// Plays from the given end value to the current value instead; the given value is written
    /// at once. Call after SetRelative when both are used.
    TweenHandle From() const;
    /// true: advance with unscaled time, unaffected by the time scale. Default false: scaled
    /// game time.
    TweenHandle SetUpdate(bool ignoreTimeScale) const;
    /// The object KillTarget finds this tween by (by default the object it writes to; generic
    /// tweens have none). Once it is destroyed the tween is dropped silently.
    TweenHandle SetTarget(const Object& target) const;
    /// Replaces the completion callback. It runs on the main thread in the frame the tween
    /// ends, or inside Kill(true). An exception escaping it is logged.
    TweenHandle OnComplete(std::function<void()> callback) const;

    /// Seconds of one cycle, or of the delay and all cycles; infinity for endless loops; 0 when
    /// stale.
    double Duration(bool includeDelayAndLoops = false) const;
    /// Seconds since the tween began, its delay included; 0 when stale.
    double Elapsed() const;

    /// Same tween (two empty handles are equal).
    bool operator==(const TweenHandle& other) const;

  protected:
    friend class TweenSystem;
    friend class SequenceHandle;
    TweenHandle(std::weak_ptr<TweenRegistry> registry, std::uint32_t slot, std::uint32_t generation)
        : registry_(std::move(registry)), slot_(slot), generation_(generation) {}
    /// The tween while the handle is current, else null; keeps the registry alive meanwhile.
    Tween* Resolve(std::shared_ptr<TweenRegistry>& keep) const;
    /// Resolve, and warns and answers null when timing can no longer change.
    Tween* ResolveForTiming(std::shared_ptr<TweenRegistry>& keep, const char* setting) const;
    Tween* Root(Tween* tween) const;
    /// Resolve, and warns and answers null for a sequence, whose timeline is always linear.
    Tween* ResolveForEase(std::shared_ptr<TweenRegistry>& keep) const;

    std::weak_ptr<TweenRegistry> registry_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// A handle to a sequence (see Sequence). Items are added before the sequence first advances;
/// an item must be a fresh top-level tween of the same system, which the sequence then drives.
/// Adding to a started sequence, or adding a tween that has played, belongs to a sequence or
/// loops forever, throws std::logic_error / std::invalid_argument. On a stale handle (or with
/// a stale tween) adding logs a warning and does nothing.
class SequenceHandle : public TweenHandle {
  public:
    SequenceHandle() = default;

    /// Places the tween at the end of the timeline.
    SequenceHandle Append(const TweenHandle& tween) const;
    /// Places the tween where the last added item (tween, callback or interval) starts, so
    /// both play together.
    SequenceHandle Join(const TweenHandle& tween) const;
    /// Places the tween `seconds` after the sequence's start.
    SequenceHandle Insert(float seconds, const TweenHandle& tween) const;
    /// Adds an empty stretch of `seconds` at the end.
    SequenceHandle AppendInterval(float seconds) const;
    /// Runs `callback` when the timeline reaches its end as it is now.
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    /// Runs `callback` when the timeline reaches `seconds`.
    SequenceHandle InsertCallback(float seconds, std::function<void()> callback) const;

    // The setters that make sense on a sequence, returning the sequence handle.
    SequenceHandle SetDelay(float seconds) const;
    SequenceHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    SequenceHandle SetUpdate(bool ignoreTimeScale) const;
    SequenceHandle SetTarget(const Object& target) const;
    SequenceHandle OnComplete(std::function<void()> callback) const;

  private:
    friend class TweenSystem;
    explicit SequenceHandle(const TweenHandle& handle) : TweenHandle(handle) {}
    /// The sequence and the item's tween, checked as the class comment says; null to skip.
    Sequence* Prepare(std::shared_ptr<TweenRegistry>& keep, const TweenHandle* item,
                      Tween** itemTween) const;
};

}  // namespace zindle
