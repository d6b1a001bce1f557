#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"

namespace zindle {
float TrackEntry::AnimationTime() const {
    float time = std::max(trackTime_, 0.0f);
    float duration = clip_->duration;
    if (Loop && duration > 0.0f) return std::fmod(time, duration);
    return std::min(time, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    empty_.name = "<empty>";
}

AnimationState::~AnimationState() = default;

bool AnimationState::CheckTrack(int track, const char* call) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error(std::string("AnimationState.") + call + ": no track " + std::to_string(track) +
               " (tracks are 0 to " + std::to_string(kMaxTracks - 1) + ")");
    return false;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!CheckTrack(track, "SetAnimation")) return nullptr;
    const SkeletonClip* clip = data_->FindAnimation(name);
    if (!clip) {
        Log::Error("AnimationState.SetAnimation: no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    return Play(track, clip, loop);
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!CheckTrack(track, "SetEmptyAnimation")) return nullptr;
    TrackEntry* entry = Play(track, &empty_, false);
    entry->MixDuration = std::max(mixDuration, 0.0f);
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!CheckTrack(track, "AddAnimation")) return nullptr;
    const SkeletonClip* clip = data_->FindAnimation(name);
    if (!clip) {
        Log::Error("AnimationState.AddAnimation: no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    TrackEntry* last = GetCurrent(track);
    while (last && last->next_) last = last->next_;
    TrackEntry* entry = NewEntry(track, clip, loop, last);
    entry->Delay = delay;
    if (last) {
        last->next_ = entry;
    } else {
        entry->trackTime_ = -std::max(delay, 0.0f);
        MakeCurrent(track, entry);
    }
    return entry;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* current = GetCurrent(track);
    if (!current) return;
    tracks_[static_cast<std::size_t>(track)] = nullptr;
    EndQueued(current);
    EndMixingChain(current);
}

void AnimationState::ClearTracks() {
    for (std::size_t track = 0; track < tracks_.size(); ++track)
        ClearTrack(static_cast<int>(track));
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    mixes_[std::string(from)][std::string(to)] = std::max(seconds, 0.0f);
}

float AnimationState::GetMix(std::string_view from, std::string_view to) const {
    auto pairs = mixes_.find(from);
    if (pairs != mixes_.end()) {
        auto found = pairs->second.find(to);
        if (found != pairs->second.end()) return found->second;
    }
    return data_->MixDuration(from, to);
}

TrackEntry* AnimationState::NewEntry(int track, const SkeletonClip* clip, bool loop,
                                     const TrackEntry* before) {
    auto entry = std::make_unique<TrackEntry>();
    entry->clip_ = clip;
    entry->track_ = track;
    entry->Loop = loop;
    if (before) entry->MixDuration = GetMix(before->AnimationName(), clip->name);
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

TrackEntry* AnimationState::Play(int track, const SkeletonClip* clip, bool loop) {
    TrackEntry* current = GetCurrent(track);
    if (current) EndQueued(current);
    TrackEntry* entry = NewEntry(track, clip, loop, current);
    MakeCurrent(track, entry);
    return entry;
}

// The new entry mixes the old one out; an old one that never played (set twice before an
// update) is dropped instead, handing its own mix over, so it neither shows nor mixes. An empty
// entry stays to be mixed from even so: set just before, it fades the new one in.
void AnimationState::MakeCurrent(int track, TrackEntry* entry) {
    if (tracks_.size() <= static_cast<std::size_t>(track))
        tracks_.resize(static_cast<std::size_t>(track) + 1, nullptr);
    TrackEntry*& slot = tracks_[static_cast<std::size_t>(track)];
    TrackEntry* old = slot;
    slot = entry;
    if (old) Report(Moment::Interrupt, old);
    Report(Moment::Start, entry);
    if (!old) return;
    if (old->updated_ || old->clip_ == &empty_) {
        entry->mixingFrom_ = old;
        return;
    }
    entry->mixingFrom_ = old->mixingFrom_;
    old->mixingFrom_ = nullptr;
    EndEntry(old);
}

void AnimationState::EndQueued(TrackEntry* entry) {
    TrackEntry* queued = entry->next_;
    entry->next_ = nullptr;
    while (queued) {
        TrackEntry* after = queued->next_;
        queued->next_ = nullptr;
        EndEntry(queued);
        queued = after;
    }
}

void AnimationState::EndMixingChain(TrackEntry* entry) {
    while (entry) {
        TrackEntry* from = entry->mixingFrom_;
        entry->mixingFrom_ = nullptr;
        EndEntry(entry);
        entry = from;
    }
}

void AnimationState::EndEntry(TrackEntry* entry) {
    if (entry->ended_) return;
    entry->ended_ = true;
    Report(Moment::End, entry);
}

// ---- time ------------------------------------------------------------------------------------

void AnimationState::Update(float seconds) {
    float scaled = seconds * TimeScale;
    for (TrackEntry* current : tracks_) {
        if (current) UpdateTrack(current, scaled);
    }
    Deliver();
}

void AnimationState::UpdateTrack(TrackEntry* entry, float seconds) {
    UpdateMixing(entry, seconds);
    float step = seconds * entry->TimeScale;
    for (;;) {
        float before = entry->trackTime_;
        Advance(entry, step);
        TrackEntry* next = entry->next_;
        if (!next) return;
        float start = StartOfNext(*entry, before);
        if (!(entry->trackTime_ > start)) return;
        // The next entry takes over at its start and plays what is left of this update; it may
        // itself hand over to the one after it.
        float left = entry->TimeScale != 0.0f
                         ? std::min(entry->trackTime_ - start, step) / entry->TimeScale
                         : 0.0f;
        entry->next_ = nullptr;
        MakeCurrent(entry->track_, next);
        step = left * next->TimeScale;
        next->mixTime_ = step;
        UpdateMixing(next, 0.0f);
        entry = next;
    }
}

// Mixing entries play on without reporting anything; once the mix in is complete, the whole
// chain it was mixing out ends.
void AnimationState::UpdateMixing(TrackEntry* entry, float seconds) {
    TrackEntry* from = entry->mixingFrom_;
    if (!from) return;
    UpdateMixing(from, seconds);
    from->trackTime_ += seconds * from->TimeScale;
    entry->mixTime_ += seconds * entry->TimeScale;
    if (entry->MixDuration <= 0.0f || entry->mixTime_ >= entry->MixDuration) {
        entry->mixingFrom_ = nullptr;
        EndMixingChain(from);
    }
}

// Moves the entry on, reporting the events and completions in [before, after) in time order.
void AnimationState::Advance(TrackEntry* entry, float seconds) {
    float before = entry->trackTime_;
    float after = before + seconds;
    entry->trackTime_ = after;
    entry->updated_ = true;
    if (after <= 0.0f) return;
    float from = std::max(before, 0.0f);
    const SkeletonClip& clip = *entry->clip_;
    float duration = clip.duration;
    auto reportEvents = [&](float offset) {
        for (const SkeletonEvent& event : clip.events) {
            float at = offset + event.time;
            if (at >= from && at < after) Report(Moment::Event, entry, &event);
        }
    };
    if (entry->Loop && duration > 0.0f) {
        // From the loop before the one `from` is in: an event at the very end of that loop lies
        // on `from` itself. Each loop after the first begins with the previous one's completion.
        // Counted in floats: a tiny duration makes loop numbers no integer type holds.
        float first = std::max(std::floor(from / duration) - 1.0f, 0.0f);
        float loops =
            std::min(std::floor(after / duration) - first, static_cast<float>(kMaxLoopsPerUpdate));
        for (int i = 0; static_cast<float>(i) <= loops; ++i) {
            float offset = (first + static_cast<float>(i)) * duration;
            if (offset > 0.0f && offset >= from && offset < after) Report(Moment::Complete, entry);
            reportEvents(offset);
        }
        return;
    }
    reportEvents(0.0f);
    if (!entry->completed_ && duration >= from && duration < after) {
        entry->completed_ = true;
        Report(Moment::Complete, entry);
    }
}

// The entry's track time at which the queued one starts.
float AnimationState::StartOfNext(const TrackEntry& entry, float timeBefore) const {
    float delay = entry.next_->Delay;
    if (delay > 0.0f) return delay;
    float duration = entry.clip_->duration;
    float end = duration;
    if (entry.Loop && duration > 0.0f)
        end = duration * std::max(1.0f, std::ceil(std::max(timeBefore, 0.0f) / duration));
    return std::max(end + delay, 0.0f);
}

// ---- pose ------------------------------------------------------------------------------------

void AnimationState::Apply(Skeleton& skeleton) {
    // Timelines index the bones and slots of this state's data.
    if (&skeleton.Data() != data_.get()) {
        Log::Error("AnimationState.Apply: the skeleton is of other skeleton data");
        return;
    }
    skeleton.SetBonesToSetupPose();
    for (Slot& slot : skeleton.Slots()) slot.color = slot.data->color;
    for (TrackEntry* current : tracks_) {
        if (!current) continue;
        base_.Capture(skeleton);
        TrackEntry* heaviest = nullptr;
        float heaviestWeight = -1.0f;
        ApplyChain(skeleton, current, 1.0f, &heaviest, &heaviestWeight);
        if (heaviest) heaviest->clip_->ApplyDiscrete(skeleton, heaviest->AnimationTime());
    }
}

// Weights along a chain: the newest entry has its mix weight m, the one it mixes out the rest
// (1 - m) shared the same way down, so they always sum to 1.
void AnimationState::ApplyChain(Skeleton& skeleton, TrackEntry* entry, float weight,
                                TrackEntry** heaviest, float* heaviestWeight) {
    float own = entry->mixingFrom_ ? weight * entry->MixWeight() : weight;
    if (entry->trackTime_ >= 0.0f) {
        entry->clip_->ApplyBlended(skeleton, base_, entry->AnimationTime(), own);
        if (own > *heaviestWeight) {
            *heaviest = entry;
            *heaviestWeight = own;
        }
    }
    if (entry->mixingFrom_)
        ApplyChain(skeleton, entry->mixingFrom_, weight - own, heaviest, heaviestWeight);
}

// ---- listeners -------------------------------------------------------------------------------

void AnimationState::Report(Moment moment, TrackEntry* entry, const SkeletonEvent* event) {
    pending_.push_back({moment, entry, event});
}

// Listeners may add to the list while it is delivered; what they add is delivered in this
// round. The list is read by index because it may grow (and move) under a listener.
void AnimationState::Deliver() {
    if (delivering_) return;
    delivering_ = true;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending pending = pending_[i];  // a copy: a listener may move the list
        Call(pending);
    }
    pending_.clear();
    delivering_ = false;
    auto gone = std::remove_if(entries_.begin(), entries_.end(),
                               [](const std::unique_ptr<TrackEntry>& e) { return e->disposed_; });
    entries_.erase(gone, entries_.end());
}

void AnimationState::Call(const Pending& pending) {
    TrackEntry& entry = *pending.entry;
    auto call = [&](const TrackEntry::Listener& own, const TrackEntry::Listener& shared) {
        if (own) SafeCall(nullptr, "a skeleton track listener", [&] { own(entry); });
        if (shared) SafeCall(nullptr, "a skeleton track listener", [&] { shared(entry); });
    };
    switch (pending.moment) {
        case Moment::Start:
            call(entry.OnStart, OnStart);
            break;
        case Moment::Interrupt:
            call(entry.OnInterrupt, OnInterrupt);
            break;
        case Moment::Complete:
            call(entry.OnComplete, OnComplete);
            break;
        case Moment::End:
            call(entry.OnEnd, OnEnd);
            entry.disposed_ = true;
            break;
        case Moment::Event:
            if (entry.OnEvent)
                SafeCall(nullptr, "a skeleton event listener",
                         [&] { entry.OnEvent(entry, *pending.event); });
            if (OnEvent)
                SafeCall(nullptr, "a skeleton event listener",
                         [&] { OnEvent(entry, *pending.event); });
            break;
    }
}

}  // namespace zindle
