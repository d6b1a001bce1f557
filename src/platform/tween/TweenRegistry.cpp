/*
 * Owns tweens in reusable slots and drives the ones that no sequence has taken. Add fills a slot,
 * Advance steps the tweens in `topLevel_` order, and killing sets a flag and queues the slot. The
 * memory is released in Collect, at the end of Advance, so a tween killed by a callback during its
 * own update stays valid until that update has returned. Raising a slot's generation there is what
 * makes older handles stale.
 */
#include "platform/tween/TweenRegistry.h"

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace zindle {

std::uint32_t TweenRegistry::Add(std::unique_ptr<Tween> tween, std::uint64_t frame) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        // Growing `slots_` moves the Slot entries but not the tweens they own, so a callback may
        // add a tween while Advance holds a pointer to another.
        slots_.emplace_back();
    }
    tween->slot = slot;
    tween->createdFrame = frame;
    slots_[slot].tween = std::move(tween);
    topLevel_.push_back(slot);
    return slots_[slot].generation;
}

Tween* TweenRegistry::Find(std::uint32_t slot, std::uint32_t generation) const {
    // A default handle carries generation 0 while slots start at 1, so it finds nothing.
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    return slots_[slot].tween.get();
}

Tween* TweenRegistry::TopLevel(std::size_t index) const {
    Tween* tween = slots_[topLevel_[index]].tween.get();
    if (tween == nullptr || tween->killed || tween->parent != nullptr) return nullptr;
    return tween;
}

void TweenRegistry::Advance(double deltaTime, double unscaledDeltaTime, std::uint64_t frame) {
    // A nested pass would reach Collect and free tweens that the outer pass is still using.
    if (advancing_) throw std::logic_error("tweens cannot be advanced from inside their update");
    advancing_ = true;
    // Tweens made by callbacks during this pass wait for the next one, like any new tween.
    const std::size_t count = topLevel_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = TopLevel(i);
        if (tween == nullptr || tween->paused) continue;
        if (!tween->TargetsAlive()) {
            MarkKilled(*tween);
            continue;
        }
        double step = tween->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        // A tween made in frame 10 before the tick gets a step of 0 in that frame and its first
        // real step in frame 11.
        if (tween->createdFrame == frame) step = 0;
        Step(*tween, tween->Position() + step);
    }
    Collect();
    advancing_ = false;
}

void TweenRegistry::Step(Tween& tween, double position) {
    // While busy, a Kill with `complete` from inside GoTo leaves a request, which is carried out
    // below once GoTo has returned.
    tween.busy = true;
    try {
        tween.GoTo(position);
    } catch (...) {
        // Only a getter or setter of a generic tween can throw here; callbacks are guarded.
        LogFailureOf("tween dropped, its update failed: ", std::current_exception());
        MarkKilled(tween);
    }
    tween.busy = false;
    // A plain Kill from a callback marks the tween at once, and so does the catch above; a pending
    // finish is then ignored.
    if (tween.killed) return;
    if (tween.LostTarget()) {
        MarkKilled(tween);
        return;
    }
    if (tween.finishRequested) RunFinish(tween);
    if (!tween.killed && tween.IsFinished()) MarkKilled(tween);
}

void TweenRegistry::RunFinish(Tween& tween) {
    tween.finishRequested = false;
    tween.busy = true;
    try {
        tween.Finish();
    } catch (...) {
        LogFailureOf("tween dropped, completing it failed: ", std::current_exception());
    }
    tween.busy = false;
}

void TweenRegistry::Kill(Tween& tween, bool complete) {
    if (tween.killed) return;
    if (complete && !tween.IsFinished() && tween.TargetsAlive()) {
        if (tween.busy) {
            tween.finishRequested = true;
            return;
        }
        RunFinish(tween);
        if (tween.killed) return;
    }
    MarkKilled(tween);
}

int TweenRegistry::KillWhere(const std::function<bool(const Object&)>& match, bool complete) {
    int killed = 0;
    // The count is fixed first, so tweens created by completion callbacks during the loop are
    // spared. The result includes tweens whose completion was merely requested because they are
    // busy.
    const std::size_t count = topLevel_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = TopLevel(i);
        if (tween == nullptr || !tween->ActsOn(match)) continue;
        Kill(*tween, complete);
        ++killed;
    }
    return killed;
}

int TweenRegistry::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = topLevel_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = TopLevel(i);
        if (tween == nullptr) continue;
        Kill(*tween, complete);
        ++killed;
    }
    return killed;
}

std::size_t TweenRegistry::ActiveCount() const {
    std::size_t active = 0;
    for (std::size_t i = 0; i < topLevel_.size(); ++i)
        if (TopLevel(i) != nullptr) ++active;
    return active;
}

namespace {

std::string TargetName(const Tween& tween) {
    const Object* target = tween.TargetObject();
    return target != nullptr ? "\"" + target->GetName() + "\"" : std::string("no target");
}

}  // namespace

std::vector<std::string> TweenRegistry::Describe() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < topLevel_.size(); ++i) {
        const Tween* tween = TopLevel(i);
        if (tween == nullptr) continue;
        // Builds lines such as: sequence of 2 ("Door", no target), paused
        std::string line = tween->IsSequence() ? "sequence of " : "tween of ";
        if (!tween->IsSequence()) {
            line += TargetName(*tween);
        } else {
            const auto items = static_cast<const Sequence&>(*tween).Tweens();
            line += std::to_string(items.size()) + " (";
            for (std::size_t j = 0; j < items.size(); ++j)
                line += (j > 0 ? ", " : "") + TargetName(*items[j]);
            line += ")";
        }
        if (std::isinf(tween->Span())) line += ", looping for ever";
        if (tween->paused) line += ", paused";
        lines.push_back(std::move(line));
    }
    return lines;
}

void TweenRegistry::MarkKilled(Tween& tween) {
    // The early return keeps a slot from being queued twice; Collect would otherwise free it twice
    // and hand it to two tweens.
    if (tween.killed) return;
    tween.killed = true;
    killed_.push_back(tween.slot);
    if (tween.IsSequence())
        for (Tween* item : static_cast<Sequence&>(tween).Tweens()) MarkKilled(*item);
}

void TweenRegistry::Collect() {
    // Stale entries go before their slots are reused. One left behind would point at the slot's
    // next tween, which would then be stepped twice per pass.
    std::erase_if(topLevel_, [this](std::uint32_t slot) {
        const Tween* tween = slots_[slot].tween.get();
        return tween == nullptr || tween->killed || tween->parent != nullptr;
    });
    for (std::uint32_t slot : killed_) {
        slots_[slot].tween.reset();
        ++slots_[slot].generation;
        freeSlots_.push_back(slot);
    }
    killed_.clear();
}

}  // namespace zindle
