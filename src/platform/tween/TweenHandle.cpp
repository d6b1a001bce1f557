/*
 * Controls tweens from outside through a slot and generation instead of a pointer. Each operation
 * locks the registry into a local `keep` and looks the tween up afresh, so a handle may outlive
 * its tween: most calls then do nothing, while adding to a sequence logs a warning. Setters return
 * a copy of the handle for chaining. SequenceHandle checks the sequence and the new item in
 * Prepare before placing anything on the timeline.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/base/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zindle {

// The caller owns `keep` and must hold it for as long as it uses the returned pointer. A killed
// tween counts as gone even if the registry still finds it.
Tween* TweenHandle::Resolve(std::shared_ptr<TweenRegistry>& keep) const {
    keep = registry_.lock();
    if (!keep) return nullptr;
    Tween* tween = keep->Find(slot_, generation_);
    return tween != nullptr && !tween->killed ? tween : nullptr;
}

Tween* TweenHandle::ResolveForTiming(std::shared_ptr<TweenRegistry>& keep,
                                     const char* setting) const {
    Tween* tween = Resolve(keep);
    if (tween == nullptr) return nullptr;
    if (tween->parent != nullptr) {
        Log::Warning(std::string("tween ") + setting + " ignored: the tween is inside a sequence");
        return nullptr;
    }
    // IsStarted() stays false during the delay, so the position is tested too: a tween 1 second
    // into a delay of 2 can no longer have its delay or loops changed.
    if (tween->IsStarted() || tween->Position() > 0) {
        Log::Warning(std::string("tween ") + setting + " ignored: the tween is already playing");
        return nullptr;
    }
    return tween;
}

// Sequences can nest, and the outermost one drives the rest. Pausing or resuming an item therefore
// pauses or resumes everything it is part of.
Tween* TweenHandle::Root(Tween* tween) const {
    while (tween->parent != nullptr) tween = tween->parent;
    return tween;
}

bool TweenHandle::IsActive() const {
    std::shared_ptr<TweenRegistry> keep;
    return Resolve(keep) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* tween = Resolve(keep);
    // A tween still waiting out its delay counts as playing; only the pause flag of its root
    // matters.
    return tween != nullptr && !Root(tween)->paused;
}

void TweenHandle::Kill(bool complete) const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* tween = Resolve(keep);
    if (tween == nullptr) return;
    if (tween->parent != nullptr) {
        Log::Warning("a tween inside a sequence is killed with its sequence, not on its own");
        return;
    }
    keep->Kill(*tween, complete);
}

void TweenHandle::Pause() const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = Resolve(keep)) Root(tween)->paused = true;
}

void TweenHandle::Play() const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = Resolve(keep)) Root(tween)->paused = false;
}

// There is no check for a started tween here: a curve changed midway applies from the next step at
// the same time fraction, so the value may jump.
Tween* TweenHandle::ResolveForEase(std::shared_ptr<TweenRegistry>& keep) const {
    Tween* tween = Resolve(keep);
    if (tween != nullptr && tween->IsSequence()) {
        Log::Warning("a sequence's timeline is linear; its ease is ignored");
        return nullptr;
    }
    return tween;
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshoot) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = ResolveForEase(keep)) {
        tween->ease = ease;
        tween->overshoot = overshoot;
        // Progress prefers a custom curve over `ease`, so an earlier one has to be cleared for the
        // new ease to show.
        tween->customEase = nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(std::function<float(float)> curve) const {
    std::shared_ptr<TweenRegistry> keep;
    // An empty function brings the tween back to its `ease`.
    if (Tween* tween = ResolveForEase(keep)) tween->customEase = std::move(curve);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = ResolveForTiming(keep, "delay")) tween->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = ResolveForTiming(keep, "loops")) {
        // Any negative count means endless and 0 becomes 1, so -5 is stored as -1.
        tween->loops = loops < 0 ? -1 : std::max(loops, 1);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = Resolve(keep)) {
        // Allowed during the delay, because the start value is only read when the delay ends.
        // Tweens that are not value tweens throw std::logic_error from the call below.
        if (tween->IsStarted())
            Log::Warning("tween relative end ignored: the tween is already playing");
        else
            tween->SetRelative(relative);
    }
    return *this;
}

// Writes the start value at once, even if a delay is set. SetRelative has to come before this
// call: with a current value of 4 and an offset of 3 the tween then runs from 7 to 4, while a
// later SetRelative no longer changes the ends.
TweenHandle TweenHandle::From() const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = Resolve(keep)) {
        if (tween->IsStarted())
            Log::Warning("tween start value ignored: the tween is already playing");
        else
            tween->ApplyFrom();
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Tween* tween = Resolve(keep)) {
        if (tween->parent != nullptr)
            Log::Warning("tween time mode ignored: a sequence advances the tweens inside it");
        else
            tween->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

// Replaces the target taken from the guard, but a value or progress tween still ends when its
// guard object is destroyed.
TweenHandle TweenHandle::SetTarget(const Object& target) const {
    std::shared_ptr<TweenRegistry> keep;
    // The target is only compared and watched for destruction, never changed.
    if (Tween* tween = Resolve(keep))
        tween->SetTarget(Handle<Object>::FromRaw(const_cast<Object*>(&target)));
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    std::shared_ptr<TweenRegistry> keep;
    // There is one callback per tween; a second call replaces the first.
    if (Tween* tween = Resolve(keep)) tween->onComplete = std::move(callback);
    return *this;
}

double TweenHandle::Duration(bool includeDelayAndLoops) const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* tween = Resolve(keep);
    if (tween == nullptr) return 0;
    // The full length is infinite for endless loops, so callers must not count on a finite number.
    return includeDelayAndLoops ? tween->Span() : tween->Duration();
}

double TweenHandle::Elapsed() const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* tween = Resolve(keep);
    // Includes time spent in the delay: 1.5 means half a second of motion after a delay of 1.
    return tween != nullptr ? tween->Position() : 0;
}

bool TweenHandle::operator==(const TweenHandle& other) const {
    // Slot and generation only identify a tween within one registry, so the registries must match
    // as well.
    return slot_ == other.slot_ && generation_ == other.generation_ &&
           registry_.lock() == other.registry_.lock();
}

Sequence* SequenceHandle::Prepare(std::shared_ptr<TweenRegistry>& keep, const TweenHandle* item,
                                  Tween** itemTween) const {
    Tween* tween = Resolve(keep);
    if (tween == nullptr || !tween->IsSequence()) {
        Log::Warning("adding to a sequence that has ended or been killed: ignored");
        return nullptr;
    }
    auto& sequence = static_cast<Sequence&>(*tween);
    // Position() is tested as well, so a sequence that is still in its delay is closed to new
    // items too.
    if (sequence.IsStarted() || sequence.Position() > 0)
        throw std::logic_error("a sequence cannot change once it has started playing");
    // Intervals and callbacks pass no item, and `itemTween` is then left untouched.
    if (item != nullptr) {
        std::shared_ptr<TweenRegistry> itemKeep;
        *itemTween = item->Resolve(itemKeep);
        if (*itemTween == nullptr) {
            Log::Warning("adding a tween that has ended or been killed to a sequence: ignored");
            return nullptr;
        }
        // Once the registries are known to be the same, the caller's `keep` covers the item too,
        // and `itemKeep` can go.
        if (itemKeep != keep)
            throw std::invalid_argument("a sequence can only hold tweens of its own tween system");
    }
    return &sequence;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* item = nullptr;
    // End() is read before the insertion: a tween of 2 seconds appended to an empty sequence
    // starts at 0, the next one at 2.
    if (Sequence* sequence = Prepare(keep, &tween, &item)) sequence->Insert(sequence->End(), *item);
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* item = nullptr;
    // After appending tweens of 2 and 1 seconds, LastStart() is 2, so the joined tween starts
    // together with the second.
    if (Sequence* sequence = Prepare(keep, &tween, &item))
        sequence->Insert(sequence->LastStart(), *item);
    return *this;
}

SequenceHandle SequenceHandle::Insert(float seconds, const TweenHandle& tween) const {
    std::shared_ptr<TweenRegistry> keep;
    Tween* item = nullptr;
    if (Sequence* sequence = Prepare(keep, &tween, &item)) sequence->Insert(seconds, *item);
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Sequence* sequence = Prepare(keep, nullptr, nullptr)) sequence->AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Sequence* sequence = Prepare(keep, nullptr, nullptr))
        sequence->InsertCallback(sequence->End(), std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float seconds, std::function<void()> callback) const {
    std::shared_ptr<TweenRegistry> keep;
    if (Sequence* sequence = Prepare(keep, nullptr, nullptr))
        sequence->InsertCallback(seconds, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::SetDelay(float seconds) const {
    // The base setter returns a plain TweenHandle, which has no Append or Join; returning *this
    // keeps the chain a SequenceHandle.
    TweenHandle::SetDelay(seconds);
    return *this;
}

SequenceHandle SequenceHandle::SetLoops(int loops, LoopType type) const {
    TweenHandle::SetLoops(loops, type);
    return *this;
}

SequenceHandle SequenceHandle::SetUpdate(bool ignoreTimeScale) const {
    TweenHandle::SetUpdate(ignoreTimeScale);
    return *this;
}

SequenceHandle SequenceHandle::SetTarget(const Object& target) const {
    // Ties the sequence as a whole to this object; its items keep their own targets.
    TweenHandle::SetTarget(target);
    return *this;
}

SequenceHandle SequenceHandle::OnComplete(std::function<void()> callback) const {
    // Runs when the last cycle of the whole timeline ends, not after each loop.
    TweenHandle::OnComplete(std::move(callback));
    return *this;
}

}  // namespace zindle
