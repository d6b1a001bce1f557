/*
 * Plays tweens and callbacks along one timeline by moving each child to the position that matches
 * the sequence's own. Add keeps the items sorted by start time, and both Move methods rely on that
 * order. Apply turns a cycle and a local time into a timeline position, stepping through the
 * cycles in between, and then moves forward or backward to it.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindle {

// Starts with no length; Add and AppendInterval extend it.
Sequence::Sequence() : Tween(0.0) {
    ease = Ease::Linear;
}

void Sequence::Insert(double at, Tween& tween) {
    if (&tween == this) throw std::invalid_argument("a sequence cannot contain itself");
    if (tween.IsStarted() || tween.Position() > 0)
        throw std::invalid_argument("a tween that has already played cannot join a sequence");
    if (tween.parent != nullptr)
        throw std::invalid_argument("the tween already belongs to a sequence");
    if (std::isinf(tween.Span()))
        throw std::invalid_argument("a tween that loops forever cannot join a sequence");
    // If this sequence already sits inside `tween`, at whatever depth, joining them would close a
    // loop and calls passed down to the children would never end. The checks come before any
    // change, so a throw leaves both as they were.
    for (Sequence* up = parent; up != nullptr; up = up->parent)
        if (up == &tween) throw std::invalid_argument("a sequence cannot contain its own parent");
    tween.parent = this;
    Add(Item{std::max(at, 0.0), &tween, {}});
}

void Sequence::InsertCallback(double at, std::function<void()> callback) {
    Add(Item{std::max(at, 0.0), nullptr, std::move(callback)});
}

void Sequence::AppendInterval(double seconds) {
    // Taken before the duration grows: on a 2 second sequence, an interval of 0.5 starts at 2 and
    // moves the end to 2.5.
    lastStart_ = End();
    SetDuration(End() + std::max(seconds, 0.0));
}

void Sequence::Add(Item item) {
    const double end = item.at + (item.tween != nullptr ? item.tween->Span() : 0.0);
    lastStart_ = item.at;
    SetDuration(std::max(End(), end));
    // upper_bound places a new item after those with the same start, so equal times keep the order
    // of insertion.
    auto place = std::upper_bound(items_.begin(), items_.end(), item.at,
                                  [](double at, const Item& other) { return at < other.at; });
    items_.insert(place, std::move(item));
}

std::vector<Tween*> Sequence::Tweens() const {
    std::vector<Tween*> tweens;
    for (const Item& item : items_)
        if (item.tween != nullptr) tweens.push_back(item.tween);
    return tweens;
}

bool Sequence::ActsOn(const std::function<bool(const Object&)>& match) const {
    if (Tween::ActsOn(match)) return true;
    return std::any_of(items_.begin(), items_.end(), [&match](const Item& item) {
        return item.tween != nullptr && item.tween->ActsOn(match);
    });
}

void Sequence::Apply(int cycle, double local) {
    // Cross every cycle boundary in between, so items and callbacks of skipped cycles still run.
    while (cycle_ < cycle) {
        const double cycleEnd = IsReversed(cycle_) ? 0.0 : Duration();
        if (cycleEnd >= timeline_)
            MoveForward(cycleEnd);
        else
            MoveBackward(cycleEnd, true);
        // A callback may have killed the sequence during the move.
        if (killed) return;
        ++cycle_;
        if (loopType == LoopType::Restart) {
            // Back to the start values, silently, so the next cycle replays from the beginning.
            MoveBackward(0.0, false);
            // The silent move leaves callbacks at time 0 marked as passed, since it clears only
            // those after its target; this lets them run again in the next cycle.
            for (Item& item : items_) item.passed = false;
        }
    }
    // A reversed cycle runs from the end: with a duration of 2, local time 0.5 is timeline
    // position 1.5.
    const double target = IsReversed(cycle) ? Duration() - local : local;
    if (target >= timeline_)
        MoveForward(target);
    else
        MoveBackward(target, true);
}

void Sequence::MoveForward(double to) {
    timeline_ = to;
    // Items are visited in time order: an item that starts here takes its start values after
    // the ones before it have written their ends.
    for (std::size_t i = 0; i < items_.size() && !killed; ++i) {
        Item& item = items_[i];
        if (item.at > to + kTimeEpsilon) break;
        if (item.tween == nullptr) {
            if (item.passed) continue;
            item.passed = true;
            if (item.callback && !LostTarget()) RunCallback(item.callback, "sequence callback");
            continue;
        }
        Tween& tween = *item.tween;
        // A tween of span 2 placed at 1 gets position 1.5 when `to` is 2.5, and stays at its end,
        // 2, when `to` is 4.
        const double position = std::clamp(to - item.at, 0.0, tween.Span());
        // A tween that has not started is moved even to position 0, because that is what starts
        // it.
        if (!tween.IsStarted() || position != tween.Position()) tween.GoTo(position);
    }
}

void Sequence::MoveBackward(double to, bool fire) {
    const double from = timeline_;
    timeline_ = to;
    // Runs from the last item to the first, so where several tweens write the same value, the
    // earliest one has the final word.
    for (std::size_t i = items_.size(); i-- > 0 && !killed;) {
        Item& item = items_[i];
        if (item.tween == nullptr) {
            // The callback at the turning point already ran on the way there.
            if (!item.passed || item.at <= to + kTimeEpsilon) continue;
            item.passed = false;
            // A callback exactly where the backward move began is not run, only marked as not
            // passed, so a later forward move can run it.
            if (fire && item.at < from - kTimeEpsilon && item.callback && !LostTarget())
                RunCallback(item.callback, "sequence callback");
            continue;
        }
        Tween& tween = *item.tween;
        // A tween that never started has nothing to undo.
        if (!tween.IsStarted()) continue;
        const double position = std::clamp(to - item.at, 0.0, tween.Span());
        if (position != tween.Position()) tween.GoTo(position);
    }
}

}  // namespace zindle
