#pragma once
// Keeps the running routines and resumes them at the frame loop's routine passes.

#include "platform/scene/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zindle {

class Behaviour;
class Time;

/// Owned by the engine. Routines run in start order within each pass. A routine that stops
/// itself (or destroys or deactivates its own behaviour) ends at its next wait. Destroying a
/// suspended routine frees its frame (locals' destructors run). Main thread only.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine, runs it at once to its first wait and returns its handle (empty for
    /// an empty Routine). `owner` may be null (engine-owned routine); `name` is what
    /// StopNamed matches; `keepAlive` is held until the routine ends (e.g. the lambda whose
    /// captures the coroutine refers to). When the routine ends without waiting the handle is
    /// already stale.
    RoutineHandle Start(Routine routine, Behaviour* owner, std::string name = {},
                        std::shared_ptr<const void> keepAlive = nullptr);
    void Stop(RoutineHandle handle);
    /// Stops every routine of the owner.
    void StopAll(const Behaviour& owner);
    void StopNamed(const Behaviour& owner, std::string_view name);
    bool IsRunning(RoutineHandle handle) const;
    /// Running routines (of one owner).
    std::size_t Count() const;
    std::size_t CountOf(const Behaviour& owner) const;

    /// The passes of the frame loop.
    void ResumeAfterFixedStep();
    void ResumeFramePass();
    void ResumeEndOfFrame();
    /// Stops everything (engine shutdown).
    void Clear();

    /// For the waits: the clock, and the serial of the current (or last) resume pass, so a
    /// wait begun during a pass is never due in that same pass.
    const Time& GetTime() const { return time_; }
    std::uint64_t PassSerial() const { return passSerial_; }
    /// The owner of a running routine (for nested routines), or null.
    Behaviour* OwnerOf(std::uint64_t id) const;

  private:
    struct Entry;
    Entry* FindEntry(std::uint64_t id) const;
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void RequestStop(Entry& entry);
    /// Resumes, in start order, every routine alive at the start of the pass whose wait is due.
    void ResumeWhere(bool (RoutineScheduler::*due)(const Entry&) const);
    bool DueAfterFixedStep(const Entry& entry) const;
    bool DueInFramePass(const Entry& entry) const;
    bool DueAtEndOfFrame(const Entry& entry) const;

    /// Notes whom a routine that just suspended waits for, so finishing that one is cheap.
    void NoteWaiting(Entry& entry);
    /// The live entries among `ids`, in start order.
    std::vector<Entry*> LiveEntries(const std::vector<std::uint64_t>& ids) const;
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, Entry*> byId_;
    // Indexes kept beside entries_ (start order): routine ids by owner, and the ids of routines
    // that began waiting for a routine, by the id waited for. Both may hold stale ids; readers
    // check the entry.
    std::unordered_map<const Behaviour*, std::vector<std::uint64_t>> byOwner_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> waitingFor_;
    std::uint64_t nextId_ = 1;
    std::uint64_t passSerial_ = 0;
    int depth_ = 0;
};

}  // namespace zindle
