/*
 * Drives coroutine routines across frames: a routine runs as soon as it is started, suspends on a
 * wait, and is resumed when one of three frame-loop passes finds that wait due. The passes share
 * ResumeWhere and differ in their due test; a body that has ended goes to Finish, which frees its
 * frame and resumes the routines waiting for it. Bodies and destructors can call back in here, so
 * a finished entry is just marked dead and stays allocated until Sweep erases it and prunes the id
 * tables. Sweep holds back while depth_ shows a body on the call stack.
 */
#include "platform/scene/RoutineScheduler.h"

#include "platform/base/AsyncOperation.h"
#include "platform/base/SafeCall.h"
#include "platform/base/Time.h"
#include "platform/scene/Behaviour.h"

#include <algorithm>

namespace zindle {

namespace {
// Accumulated frame times drift by a few ulps; a wait of 0.3 s at 60 frames per second must
// end on frame 18, not 19.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::weak_ptr<Object> ownerRef;
    std::string name;
    std::shared_ptr<const void> keepAlive;
    // True while the body is on the call stack. Its frame must not be resumed or destroyed then,
    // so Resume, RequestStop and Clear test this first.
    bool running = false;
    // Set by RequestStop on a running body; Resume acts on it once the body suspends.
    bool stopRequested = false;
    // Set before the frame is destroyed. From then on handle is empty, so Wait() must not be
    // called on a dead entry.
    bool dead = false;

    detail::RoutineWait& Wait() const { return handle.promise().wait; }
    // An entry without an owner belongs to the engine and is never gone. Otherwise the weak
    // reference is asked first, because the raw owner pointer may dangle once the lock fails.
    bool OwnerGone() const {
        if (owner == nullptr) return false;
        auto locked = ownerRef.lock();
        return !locked || locked->IsDestroyed();
    }
};

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, std::string name,
                                      std::shared_ptr<const void> keepAlive) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = owner;
    if (owner != nullptr) entry->ownerRef = owner->weak_from_this();
    entry->name = std::move(name);
    entry->keepAlive = std::move(keepAlive);
    // The promise must know its scheduler and id before the Resume below, since the body already
    // runs inside that call.
    handle.promise().scheduler = this;
    handle.promise().id = entry->id;
    // Moving the unique_ptr into entries_ empties the local one, but the Entry stays at the same
    // address, so this reference remains usable.
    Entry& started = *entry;
    byId_[entry->id] = entry.get();
    if (owner != nullptr) byOwner_[owner].push_back(entry->id);
    entries_.push_back(std::move(entry));
    Resume(started);
    return {started.id};
}

// A dead entry counts as missing even before Sweep removes it, so a handle goes stale the moment
// its routine finishes.
RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
    auto found = byId_.find(id);
    if (found == byId_.end() || found->second->dead) return nullptr;
    return found->second;
}

void RoutineScheduler::Resume(Entry& entry) {
    if (entry.dead || entry.running) return;
    if (entry.OwnerGone() || entry.stopRequested) {
        Finish(entry);
        return;
    }
    // The body may destroy its own behaviour; keep it in memory until the body suspends.
    auto ownerAlive = entry.ownerRef.lock();
    // Clears the wait that just ended. If the body suspends without setting a new one, the kind
    // stays None and the next frame pass resumes it.
    entry.Wait() = {};
    entry.running = true;
    ++depth_;
    entry.handle.resume();
    --depth_;
    entry.running = false;
    auto& promise = entry.handle.promise();
    if (entry.handle.done()) {
        // The exception lives in the promise, inside the frame, so it has to be logged before
        // Finish destroys that frame.
        if (promise.exception) {
            const Component* owner = entry.OwnerGone() ? nullptr : entry.owner;
            std::string moment = entry.name.empty() ? "routine" : "routine \"" + entry.name + "\"";
            LogCallbackException(DescribeCaller(owner), moment, promise.exception);
        }
        Finish(entry);
    } else if (entry.stopRequested) {
        Finish(entry);
    } else {
        NoteWaiting(entry);
    }
}

// Notes are not withdrawn when the waiter moves on; Finish compares them with the waiter's current
// wait.
void RoutineScheduler::NoteWaiting(Entry& entry) {
    const auto& wait = entry.Wait();
    if (wait.kind == detail::WaitKind::Routine) waitingFor_[wait.routine].push_back(entry.id);
}

std::vector<RoutineScheduler::Entry*> RoutineScheduler::LiveEntries(
    const std::vector<std::uint64_t>& ids) const {
    std::vector<Entry*> live;
    for (std::uint64_t id : ids)
        if (Entry* entry = FindEntry(id)) live.push_back(entry);
    // Ids grow with each start, so sorting by id gives start order.
    std::sort(live.begin(), live.end(),
              [](const Entry* a, const Entry* b) { return a->id < b->id; });
    live.erase(std::unique(live.begin(), live.end()), live.end());
    return live;
}

// Ends a routine and then resumes its waiters in the same call. If routine 2 waits for routine 1,
// finishing 1 runs 2 on to its next wait right here, and if 2 ends too, its own waiters follow
// recursively.
void RoutineScheduler::Finish(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    // Destroying the frame runs the locals' destructors, which may call back in here; the
    // entry is already dead, and entries are only erased by Sweep.
    Routine::Handle handle = std::exchange(entry.handle, {});
    std::uint64_t id = entry.id;
    handle.destroy();
    // Released after the frame, because locals destroyed with it may still refer to the kept
    // object, such as a lambda's captures.
    entry.keepAlive.reset();
    auto waiters = waitingFor_.find(id);
    if (waiters == waitingFor_.end()) return;
    std::vector<Entry*> waiting = LiveEntries(waiters->second);
    // Erased before anything is resumed: a resumed body can add notes to this map and so
    // invalidate the iterator.
    waitingFor_.erase(waiters);
    // Drops stale notes. A routine that once waited for this id but now waits for seconds must not
    // be woken early.
    std::erase_if(waiting, [id](const Entry* other) {
        return other->running || other->Wait().kind != detail::WaitKind::Routine ||
               other->Wait().routine != id;
    });
    for (Entry* other : waiting) Resume(*other);
}

void RoutineScheduler::RequestStop(Entry& entry) {
    if (entry.dead) return;
    if (entry.running) {
        entry.stopRequested = true;  // ends at its next wait; its frame is in use now
    } else {
        Finish(entry);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* entry = FindEntry(handle.id)) RequestStop(*entry);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    // Routines the stopped ones start on their way out (from their locals' destructors) stop
    // too: they come later in start order.
    std::uint64_t done = 0;
    // Each round takes ids above the highest one already handled. With routines 3 and 5, done
    // becomes 5; if a destructor then starts 8, the second round stops 8 and the third finds
    // nothing. A running routine stays alive after its request, but its id is no longer above
    // done, so the loop still ends.
    for (;;) {
        auto found = byOwner_.find(&owner);
        if (found == byOwner_.end()) return;
        std::vector<Entry*> batch = LiveEntries(found->second);
        std::erase_if(batch, [done](const Entry* entry) { return entry->id <= done; });
        if (batch.empty()) return;
        done = batch.back()->id;
        for (Entry* entry : batch)
            if (entry->owner == &owner && !entry->dead) RequestStop(*entry);
    }
}

// Works on a copied list, since stopping a routine can change byOwner_. The dead test is repeated
// because stopping one routine may already have ended a later one.
void RoutineScheduler::StopNamed(const Behaviour& owner, std::string_view name) {
    auto found = byOwner_.find(&owner);
    if (found == byOwner_.end()) return;
    for (Entry* entry : LiveEntries(found->second))
        if (entry->owner == &owner && !entry->dead && entry->name == name) RequestStop(*entry);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return FindEntry(handle.id) != nullptr;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& entry) { return !entry->dead; }));
}

std::size_t RoutineScheduler::CountOf(const Behaviour& owner) const {
    auto found = byOwner_.find(&owner);
    if (found == byOwner_.end()) return 0;
    std::size_t count = 0;
    for (Entry* entry : LiveEntries(found->second))
        if (entry->owner == &owner) ++count;
    return count;
}

Behaviour* RoutineScheduler::OwnerOf(std::uint64_t id) const {
    Entry* entry = FindEntry(id);
    return entry != nullptr ? entry->owner : nullptr;
}

// ResumeWhere raises passSerial_ before testing. A wait begun in pass 7 carries serial 7 and is
// not due until a fixed-step pass numbered 8 or higher.
bool RoutineScheduler::DueAfterFixedStep(const Entry& entry) const {
    const auto& wait = entry.Wait();
    return wait.kind == detail::WaitKind::FixedStep && wait.serial < passSerial_;
}

bool RoutineScheduler::DueAtEndOfFrame(const Entry& entry) const {
    const auto& wait = entry.Wait();
    return wait.kind == detail::WaitKind::EndOfFrame && wait.serial < passSerial_;
}

// Timed and polled waits need a later frame than the one they began in, so a zero-length wait
// still yields once. With until at 0.3 and frameTime at 0.2999999, adding the epsilon gives
// 0.3000009 and the wait is due. A missing predicate or operation counts as fulfilled.
bool RoutineScheduler::DueInFramePass(const Entry& entry) const {
    const auto& wait = entry.Wait();
    bool laterFrame = time_.frameCount() > wait.frame;
    switch (wait.kind) {
        case detail::WaitKind::None:
            return true;
        case detail::WaitKind::NextFrame:
            return laterFrame;
        case detail::WaitKind::Seconds:
            return laterFrame && time_.frameTime() + kTimeEpsilon >= wait.until;
        case detail::WaitKind::Realtime:
            return laterFrame && time_.unscaledTime() + kTimeEpsilon >= wait.until;
        case detail::WaitKind::Until:
            return laterFrame && (!wait.predicate || wait.predicate());
        case detail::WaitKind::While:
            return laterFrame && (!wait.predicate || !wait.predicate());
        case detail::WaitKind::Operation:
            return laterFrame && (!wait.operation || wait.operation->IsDone());
        case detail::WaitKind::Routine:
            // Normally resumed when the other routine ends; this catches a handle gone stale.
            return FindEntry(wait.routine) == nullptr;
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::FixedStep:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeWhere(bool (RoutineScheduler::*due)(const Entry&) const) {
    ++passSerial_;
    // Resumed bodies can start routines and grow entries_, which would break iteration over it.
    // Newcomers have already run to their first wait and are left for a later pass.
    std::vector<Entry*> snapshot;
    snapshot.reserve(entries_.size());
    for (auto& entry : entries_)
        if (!entry->dead) snapshot.push_back(entry.get());
    for (Entry* entry : snapshot) {
        // An earlier routine in this pass may have ended this one, or the pass itself may have
        // been called from inside this body.
        if (entry->dead || entry->running) continue;
        if (entry->OwnerGone()) {
            Finish(*entry);
            continue;
        }
        bool ready = false;
        bool failed = false;
        try {
            ready = (this->*due)(*entry);
        } catch (...) {
            // A throwing predicate ends its routine, like an exception inside it would.
            failed = true;
            // The owner is checked again because the predicate may have destroyed it before
            // throwing.
            LogCallbackException(DescribeCaller(entry->OwnerGone() ? nullptr : entry->owner),
                                 "routine wait", std::current_exception());
        }
        if (failed) {
            Finish(*entry);
        } else if (ready) {
            Resume(*entry);
        }
    }
    Sweep();
}

void RoutineScheduler::ResumeAfterFixedStep() {
    ResumeWhere(&RoutineScheduler::DueAfterFixedStep);
}

void RoutineScheduler::ResumeFramePass() {
    ResumeWhere(&RoutineScheduler::DueInFramePass);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere(&RoutineScheduler::DueAtEndOfFrame);
}

void RoutineScheduler::Sweep() {
    // While a body runs, callers further up the stack still hold references to entries, so nothing
    // may be freed. The dead ones wait for a later Sweep.
    if (depth_ != 0) return;
    std::vector<const Behaviour*> owners;
    for (auto& entry : entries_) {
        if (!entry->dead) continue;
        byId_.erase(entry->id);
        waitingFor_.erase(entry->id);
        if (entry->owner != nullptr) owners.push_back(entry->owner);
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->dead; });
    // Each owner's list once, however many of its routines ended.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (const Behaviour* owner : owners) {
        auto owned = byOwner_.find(owner);
        if (owned == byOwner_.end()) continue;
        // Relies on the dead ids having left byId_ in the loop above.
        std::erase_if(owned->second, [this](std::uint64_t id) { return !byId_.contains(id); });
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    // Waits on routines that ended before the wait began (handles gone stale) end in the frame
    // pass; drop their notes here.
    std::erase_if(waitingFor_, [this](const auto& note) { return !byId_.contains(note.first); });
}

void RoutineScheduler::Clear() {
    // Indexed, with the size read again each time, because destructors run by destroy() may start
    // routines and append entries. Waiters are not resumed, as Finish would do, so no further body
    // is run on their behalf.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.dead || entry.running) continue;
        entry.dead = true;
        if (entry.handle) std::exchange(entry.handle, {}).destroy();
    }
    // The tables stay when Clear is called from inside a routine, since Resume still uses that
    // routine's entry after the body returns.
    if (depth_ == 0) {
        entries_.clear();
        byId_.clear();
        byOwner_.clear();
        waitingFor_.clear();
    }
}

}  // namespace zindle
