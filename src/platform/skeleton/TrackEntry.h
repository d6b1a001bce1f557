#pragma once
// One animation played on a track of an AnimationState: its settings, its progress, and the
// listeners told of its start, interruption, completions, end and events.

#include <functional>
#include <string>

#include "platform/skeleton/SkeletonClip.h"

namespace zindle {

class AnimationState;

/// Owned by its AnimationState. Valid from the call that returns it until its end listeners
/// have run (after ClearTrack, a replacement's mix or the state's destruction it is gone):
/// keep no pointer past OnEnd.
class TrackEntry {
  public:
    using Listener = std::function<void(TrackEntry&)>;
    using EventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;

    const std::string& AnimationName() const { return clip_->name; }
    const SkeletonClip& Animation() const { return *clip_; }
    int TrackIndex() const { return track_; }

    /// Start over at each end instead of holding the last pose.
    bool Loop = false;
    /// Multiplies the state's time for this entry (and for its mix in).
    float TimeScale = 1.0f;
    /// Seconds over which this entry replaces the one before it; set from the mix table when
    /// the entry is made, and may be changed until the entry's first update.
    float MixDuration = 0.0f;
    /// For a queued entry: above 0, seconds of the previous entry's track time at which this one
    /// starts; 0 or less, seconds relative to the previous one's end (its current loop's end when
    /// it loops), so -MixDuration finishes the mix as it ends. On an empty track: seconds to wait
    /// before playing.
    float Delay = 0.0f;

    /// Seconds played, negative while the entry waits its delay on a track.
    float TrackTime() const { return trackTime_; }
    /// The time inside the animation that is shown: looped or held at the end.
    float AnimationTime() const;
    /// Whether play has reached the animation's end at least once.
    bool IsComplete() const { return trackTime_ >= clip_->duration; }
    /// The entry this one is mixing in over, or null.
    TrackEntry* MixingFrom() const { return mixingFrom_; }
    /// The entry queued to follow this one, or null.
    TrackEntry* Next() const { return next_; }

    Listener OnStart;
    Listener OnInterrupt;
    Listener OnComplete;
    Listener OnEnd;
    EventListener OnEvent;

  private:
    friend class AnimationState;

    /// How much of the way this entry has mixed in, 0..1.
    float MixWeight() const {
        return MixDuration > 0.0f && mixTime_ < MixDuration ? mixTime_ / MixDuration : 1.0f;
    }

    const SkeletonClip* clip_ = nullptr;
    int track_ = 0;
    float trackTime_ = 0.0f;
    float mixTime_ = 0.0f;
    bool updated_ = false;
    bool completed_ = false;
    bool ended_ = false;
    bool disposed_ = false;
    TrackEntry* mixingFrom_ = nullptr;
    TrackEntry* next_ = nullptr;
};

}  // namespace zindle
