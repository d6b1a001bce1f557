#pragma once
// Track entries for holders that keep them past a listener's call (scripts): a handle tests
// absent once its entry has ended, instead of pointing at freed memory.

#include <memory>
#include <unordered_map>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/TrackEntry.h"

namespace zindle {

/// A track entry, or nothing once it has ended or its animation state is gone. Holds neither
/// alive: an entry's listeners may hold handles to it without keeping its state from being
/// freed with its component.
class TrackEntryHandle {
  public:
    TrackEntryHandle() = default;

    /// The entry; null once its end listeners have run or its state was freed. The state frees
    /// entries only at the end of its Update, so the pointer holds until the state next updates.
    TrackEntry* Get() const { return alive_ && *alive_ && !state_.expired() ? entry_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    /// The entry's state, null once freed.
    std::shared_ptr<AnimationState> State() const { return state_.lock(); }

  private:
    friend class TrackEntryHandles;
    TrackEntryHandle(std::weak_ptr<AnimationState> state, TrackEntry* entry,
                     std::shared_ptr<const bool> alive)
        : state_(std::move(state)), entry_(entry), alive_(std::move(alive)) {}

    std::weak_ptr<AnimationState> state_;
    TrackEntry* entry_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

/// Hands out handles to the entries of one state. Takes the state's OnEnd listener, calling the
/// one set there before it first: set the state's end listener before making this.
class TrackEntryHandles {
  public:
    explicit TrackEntryHandles(std::shared_ptr<AnimationState> state);

    const std::shared_ptr<AnimationState>& State() const { return state_; }
    /// A handle to `entry`, an entry of State() that has not ended; empty for null.
    TrackEntryHandle HandleOf(TrackEntry* entry);

  private:
    /// Entries handed out and not yet ended, each with the flag its handles read.
    using Lives = std::unordered_map<const TrackEntry*, std::shared_ptr<bool>>;

    std::shared_ptr<AnimationState> state_;
    std::shared_ptr<Lives> lives_;
};

}  // namespace zindle
