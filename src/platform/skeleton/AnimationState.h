#pragma once
// Plays animations of one SkeletonData on tracks: each track has a current entry, entries
// queued after it and the entries it is still mixing out. Update advances time and reports
// starts, interruptions, completions, ends and events to listeners; Apply poses a skeleton.
//
// Listeners run at the end of Update, one after the other in the order the moments happened,
// the entry's own listener first, then the state's. They may call SetAnimation, AddAnimation,
// SetEmptyAnimation and ClearTrack: what those cause is reported in the same round, after what
// was already waiting. Entries are freed only after the round, once their end was reported.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TrackEntry.h"

namespace zindle {

class AnimationState {
  public:
    /// Tracks are numbered 0 to kMaxTracks - 1.
    static constexpr int kMaxTracks = 64;
    /// A loop far shorter than an update would report thousands of completions in it; past
    /// this many loops in one update the rest are skipped.
    static constexpr int kMaxLoopsPerUpdate = 100;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    /// Frees every entry without calling listeners.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& Data() const { return *data_; }

    /// Plays `name` on `track` now, mixing out the current entry over the new entry's
    /// MixDuration, and drops the entries queued there. Null (and an error logged) for an
    /// unknown animation or track.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` after the last entry of `track` (see TrackEntry::Delay); on an empty track
    /// it plays after `delay` seconds.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    /// Mixes the track out to the pose beneath it (the lower tracks', or the setup pose) over
    /// `mixDuration` seconds; the empty entry then stays current.
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    /// Ends every entry of the track at once; the track stops posing.
    void ClearTrack(int track);
    void ClearTracks();
    /// Null when nothing plays on the track.
    TrackEntry* GetCurrent(int track) const;

    /// Overrides the file's mix duration from `from` to `to`.
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float GetMix(std::string_view from, std::string_view to) const;

    /// Multiplies the time of every track.
    float TimeScale = 1.0f;

    /// Advances every track by `seconds` (times the scales), then calls the listeners.
    void Update(float seconds);
    /// Poses `skeleton`, which must be of this state's data (else an error is logged): bones and
    /// slot colours start from the setup pose, and each track, lowest first, blends its entries
    /// over what the tracks below left. Attachments and draw order follow the heaviest entry of
    /// each track (the newest on a tie) and are otherwise left as they are. Call
    /// UpdateWorldTransform afterwards.
    void Apply(Skeleton& skeleton);

    TrackEntry::Listener OnStart;
    TrackEntry::Listener OnInterrupt;
    TrackEntry::Listener OnComplete;
    TrackEntry::Listener OnEnd;
    TrackEntry::EventListener OnEvent;

  private:
    enum class Moment { Start, Interrupt, Complete, End, Event };
    struct Pending {
        Moment moment;
        TrackEntry* entry;
        const SkeletonEvent* event;
    };

    bool CheckTrack(int track, const char* call) const;
    TrackEntry* NewEntry(int track, const SkeletonClip* clip, bool loop, const TrackEntry* before);
    TrackEntry* Play(int track, const SkeletonClip* clip, bool loop);
    void MakeCurrent(int track, TrackEntry* entry);
    void EndQueued(TrackEntry* entry);
    void EndMixingChain(TrackEntry* entry);
    void EndEntry(TrackEntry* entry);

    void UpdateTrack(TrackEntry* entry, float seconds);
    void UpdateMixing(TrackEntry* entry, float seconds);
    void Advance(TrackEntry* entry, float seconds);
    float StartOfNext(const TrackEntry& entry, float timeBefore) const;
    void ApplyChain(Skeleton& skeleton, TrackEntry* entry, float weight, TrackEntry** heaviest,
                    float* heaviestWeight);

    void Report(Moment moment, TrackEntry* entry, const SkeletonEvent* event = nullptr);
    void Deliver();
    void Call(const Pending& pending);

    std::shared_ptr<const SkeletonData> data_;
    SkeletonClip empty_;
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> mixes_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_;
    std::vector<Pending> pending_;
    bool delivering_ = false;
    SkeletonBlendBase base_;
};

}  // namespace zindle
