/*
 * Drives the scene through time: each frame feeds a duration to the clocks, runs the fixed physics
 * steps that fit in it, then calls behaviours, routines and hooks in a set order. Step, RunFrames,
 * RunSeconds, RunUntil and RunUntilQuit all end in Frame and differ only in when they stop. Hooks
 * are kept in one list and picked out by phase at each pass. A static pointer holds the live
 * engine, which limits the process to one at a time.
 */
#include "platform/scene/Engine.h"

#include "platform/base/RandomGenerator.h"
#include "platform/base/SafeCall.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindle {

Engine* Engine::current_ = nullptr;

namespace {

const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::PhysicsStep:
            return "physics step hook";
        case FramePhase::ContactDispatch:
            return "contact dispatch hook";
        case FramePhase::Input:
            return "input hook";
        case FramePhase::Systems:
            return "frame system";
        case FramePhase::Render:
            return "render hook";
        case FramePhase::Paused:
            return "pause hook";
    }
    return "hook";
}

/// Throws unless no engine is alive; runs before any member is built.
std::unique_ptr<Clock> ClaimClock(std::unique_ptr<Clock> clock, bool engineAlive) {
    if (engineAlive)
        throw std::logic_error("an Engine is already running; only one may exist at a time");
    return clock ? std::move(clock) : std::make_unique<VirtualClock>();
}

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(ClaimClock(std::move(clock), current_ != nullptr)), routines_(time_) {
    // Published before the scene is built, so Current() already works while the Scene constructor
    // runs.
    current_ = this;
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Routines first (their frames may refer to objects), then the objects with their
    // OnDisable/OnDestroy, while the services they may use still exist.
    routines_.Clear();
    scene_->DestroyAll();
    // An OnDisable or OnDestroy run by DestroyAll may have started new routines; they are cleared
    // while the scene still exists.
    routines_.Clear();
    scene_.reset();
    hooks_.clear();
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() {
    if (current_ == nullptr) throw std::logic_error("no Engine is running");
    return *current_;
}

bool Engine::HasCurrent() {
    return current_ != nullptr;
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    if (!clock) throw std::invalid_argument("SetClock: no clock given");
    clock_ = std::move(clock);
}

template <class Fn>
void Engine::ForEachBehaviour(Fn&& fn) {
    scene_->ForEachBehaviour(std::forward<Fn>(fn));
}

void Engine::Frame(double dt) {
    if (inFrame_) throw std::logic_error("Engine::Frame called from inside a frame");
    // The negated comparison also rejects NaN, for which dt >= 0 is false.
    if (!(dt >= 0) || !std::isfinite(dt))
        throw std::invalid_argument("Engine::Frame: the duration must be finite and >= 0");
    inFrame_ = true;
    // Resets the flag when an exception leaves the frame too; otherwise every later Frame would be
    // refused as nested.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inFrame_};

    time_.BeginFrame(dt);
    scene_->RunPendingStarts();

    // The cap bounds how many steps one long frame can cause, and time above it is lost to
    // physics. With steps of 0.02 s, adding 0.05 s to an empty accumulator runs two steps and
    // carries 0.01 s into the next frame.
    fixedAccumulator_ += std::min(time_.deltaTime(), Time::kMaximumDeltaTime);
    // The tolerance keeps a sum like 0.02 * 3 from missing its third step by one ulp.
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        RunFixedStep();
    }
    // A step taken through the tolerance can leave the sum just below zero, which must not count
    // as a debt against the next frame.
    fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);

    RunHooks(FramePhase::Input);
    // Physics steps and input hooks may have added behaviours, and these need their Start before
    // this frame's Update.
    scene_->RunPendingStarts();
    ForEachBehaviour([](Behaviour& behaviour) { behaviour.RunUpdate(); });
    routines_.ResumeFramePass();
    RunHooks(FramePhase::Systems);
    ForEachBehaviour([](Behaviour& behaviour) { behaviour.RunLateUpdate(); });

    gui_.BeginPass();
    ForEachBehaviour([](Behaviour& behaviour) { behaviour.RunGUI(); });
    gui_.EndPass();
    RunHooks(FramePhase::Render);

    routines_.ResumeEndOfFrame();
    scene_->ProcessDeferredDestroys(true);
}

void Engine::RunFixedStep() {
    time_.BeginFixedStep();
    scene_->RunPendingStarts();
    ForEachBehaviour([](Behaviour& behaviour) { behaviour.RunFixedUpdate(); });
    RunHooks(FramePhase::PhysicsStep);
    RunHooks(FramePhase::ContactDispatch);
    routines_.ResumeAfterFixedStep();
    scene_->ProcessDeferredDestroys(false);
    time_.EndFixedStep();
}

void Engine::Step() {
    Frame(clock_->NextDelta());
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
    double elapsed = 0;
    // The tolerance absorbs rounding in the sum: 0.05 s on a clock of 1/60 s takes three frames,
    // not a fourth for a tiny remainder.
    while (elapsed + 1e-9 < seconds) {
        double dt = clock_->NextDelta();
        Frame(dt);
        elapsed += dt;
    }
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    // Looks once more after the last frame, so a condition met by that frame counts, and with
    // maxFrames 0 the predicate is still asked once.
    return predicate();
}

// The request is read between frames, so a frame in which quitting is requested still runs to its
// end.
void Engine::RunUntilQuit() {
    while (!quitRequested_) Step();
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Set before anyone is told, so IsPaused() gives the new state inside the callbacks and hooks.
    paused_ = paused;
    ForEachBehaviour([&](Behaviour& behaviour) { behaviour.SendApplicationPause(paused); });
    if (paused) RunHooks(FramePhase::Paused);
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    if (!hook) throw std::invalid_argument("AddHook: no function given");
    HookId id = nextHookId_++;
    hooks_.push_back(std::make_shared<Hook>(Hook{id, phase, std::move(hook)}));
    return id;
}

void Engine::RemoveHook(HookId id) {
    std::erase_if(hooks_, [&](const std::shared_ptr<Hook>& hook) {
        if (hook->id != id) return false;
        hook->removed = true;  // a pass under way skips it
        return true;
    });
}

void Engine::RunHooks(FramePhase phase) {
    // A pass runs the hooks its phase had when it began. The list is taken out of the member
    // while it is in use, so a pass started from inside a hook builds its own.
    std::vector<std::shared_ptr<Hook>> due = std::move(dueHooks_);
    due.clear();
    for (auto& hook : hooks_)
        if (hook->phase == phase) due.push_back(hook);
    for (auto& hook : due)
        if (!hook->removed) SafeCall(nullptr, PhaseName(phase), hook->fn);
    // Releases the hooks before the list is stored for reuse, so a removed hook's function is not
    // kept alive until the next pass.
    due.clear();
    dueHooks_ = std::move(due);
}

RandomGenerator& Engine::GetRandom() const {
    if (!random_) throw std::logic_error("the engine has no RandomGenerator");
    return *random_;
}

void Engine::SetRandom(std::unique_ptr<RandomGenerator> random) {
    // Passing null takes the generator away, after which GetRandom throws.
    random_ = std::move(random);
}

}  // namespace zindle
