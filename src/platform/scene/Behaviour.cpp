/*
 * Turns activation, deactivation, destruction and frame notifications into a behaviour's
 * callbacks, and hands its routines to the engine's scheduler. Four flags carry the state between
 * calls: awoken_, started_ and destroying_ go from false to true once, while enableSent_ goes back
 * and forth to keep OnEnable and OnDisable paired. Activation runs Awake, queues Start with the
 * scene and then runs OnEnable; the frame callbacks stay silent until RunStartIfDue has run Start.
 * Routines can be started and stopped only while the object is in a scene, since the scheduler is
 * reached through it.
 */
#include "platform/scene/Behaviour.h"

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace zindle {

Behaviour::Behaviour() = default;

// Besides the Component part, only enabled_ is copied: the copy goes through Awake and Start
// itself, and its named routines must be registered again.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() = default;

bool Behaviour::InScene() const {
    return IsAttached() && GetSceneObject().GetScene() != nullptr;
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && InScene() && GetSceneObject().IsActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (IsAttached()) GetSceneObject().MarkSubtreeChanged();
    // Before Awake only the flag changes, and NotifyActivated acts on it later. Inside Awake
    // awoken_ is already true, so enabling there sends OnEnable from here, and NotifyActivated
    // then finds enableSent_ set and does not repeat it.
    if (destroying_ || !awoken_ || !InScene() || !GetSceneObject().IsActiveInHierarchy()) return;
    if (enabled) {
        if (enableSent_) return;
        // Set before the callback, so that an OnEnable which disables the behaviour still gets its
        // OnDisable.
        enableSent_ = true;
        // Switching off and on before Start can queue the behaviour twice; RunStartIfDue ignores
        // the second turn because started_ is set by then.
        if (!started_)
            GetSceneObject().GetScene()->QueueStart(
                std::static_pointer_cast<Behaviour>(shared_from_this()));
        SafeCall(this, "OnEnable", [&] { OnEnable(); });
    } else if (enableSent_) {
        // Running routines go on after a plain disable; only deactivation or destruction stops
        // them all.
        enableSent_ = false;
        SafeCall(this, "OnDisable", [&] { OnDisable(); });
    }
}

void Behaviour::NotifyActivated() {
    if (destroying_ || IsDestroyed() || !InScene()) return;
    if (!awoken_) {
        // Set first, so an activation nested inside Awake cannot run it a second time.
        awoken_ = true;
        SafeCall(this, "Awake", [&] { Awake(); });
    }
    // Awake may have destroyed or deactivated the object, or disabled this behaviour.
    if (destroying_ || IsDestroyed() || !GetSceneObject().IsActiveInHierarchy()) return;
    // A disabled behaviour has had Awake but gets no OnEnable until SetEnabled(true).
    if (!enabled_ || enableSent_) return;
    enableSent_ = true;
    if (!started_)
        GetSceneObject().GetScene()->QueueStart(
            std::static_pointer_cast<Behaviour>(shared_from_this()));
    SafeCall(this, "OnEnable", [&] { OnEnable(); });
}

void Behaviour::NotifyDeactivated() {
    if (enableSent_) {
        enableSent_ = false;
        SafeCall(this, "OnDisable", [&] { OnDisable(); });
    }
    StopAllRoutines();
}

// Must run while the object is still in its scene: outside one Scheduler() is null and the
// routines would not be stopped.
void Behaviour::NotifyDestroying() {
    if (destroying_) return;
    destroying_ = true;
    NotifyDeactivated();
    // A behaviour that was never activated gets no OnDestroy, just as it got no Awake.
    if (awoken_) SafeCall(this, "OnDestroy", [&] { OnDestroy(); });
    StopAllRoutines();  // any started by OnDisable or OnDestroy
}

bool Behaviour::RunStartIfDue() {
    // If the behaviour is disabled when its turn comes, the turn is lost, but enabling it queues
    // it again.
    if (started_ || !awoken_ || destroying_ || !IsActiveAndEnabled()) return false;
    started_ = true;
    SafeCall(this, "Start", [&] { Start(); });
    return true;
}

void Behaviour::RunFixedUpdate() {
    if ((skips_ & kSkipsFixedUpdate) != 0 || !started_ || destroying_ || !IsActiveAndEnabled())
        return;
    SafeCall(this, "FixedUpdate", [&] { FixedUpdate(); });
}

void Behaviour::RunUpdate() {
    if ((skips_ & kSkipsUpdate) != 0 || !started_ || destroying_ || !IsActiveAndEnabled()) return;
    SafeCall(this, "Update", [&] { Update(); });
}

void Behaviour::RunLateUpdate() {
    if ((skips_ & kSkipsLateUpdate) != 0 || !started_ || destroying_ || !IsActiveAndEnabled())
        return;
    SafeCall(this, "LateUpdate", [&] { LateUpdate(); });
}

void Behaviour::RunGUI() {
    if ((skips_ & kSkipsGUI) != 0 || !started_ || destroying_ || !IsActiveAndEnabled()) return;
    SafeCall(this, "OnGUI", [&] { OnGUI(); });
}

void Behaviour::SendContactBegin(const ContactInfo& contact) {
    // Delivered to disabled behaviours too, so that a contact can switch one on.
    if (!awoken_ || destroying_ || IsDestroyed() || !InScene() ||
        !GetSceneObject().IsActiveInHierarchy())
        return;
    auto self = shared_from_this();  // the callback may destroy this behaviour
    SafeCall(this, "OnContactBegin", [&] { OnContactBegin(contact); });
}

// As with contacts, neither enabled_ nor started_ is tested, so this can arrive before Start.
void Behaviour::SendTriggerBegin(const ContactInfo& contact) {
    if (!awoken_ || destroying_ || IsDestroyed() || !InScene() ||
        !GetSceneObject().IsActiveInHierarchy())
        return;
    auto self = shared_from_this();
    SafeCall(this, "OnTriggerBegin", [&] { OnTriggerBegin(contact); });
}

void Behaviour::SendApplicationPause(bool paused) {
    if (!awoken_ || destroying_ || !IsActiveAndEnabled()) return;
    auto self = shared_from_this();
    SafeCall(this, "OnApplicationPause", [&] { OnApplicationPause(paused); });
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    // enabled_ is not tested: a disabled behaviour on an active object may start routines.
    if (IsDestroyed() || destroying_ || !InScene() || !GetSceneObject().IsActiveInHierarchy()) {
        std::string where = IsAttached() ? "\"" + GetSceneObject().GetName() + "\"" : "no object";
        Log::Error("StartRoutine: " + TypeName() + " on " + where +
                   " is not active in the scene; the routine does not start");
        return {};
    }
    return Scheduler()->Start(std::move(routine), this);
}

RoutineHandle Behaviour::StartRoutine(std::string_view name, std::any argument) {
    auto found = routineFactories_.find(name);
    if (found == routineFactories_.end()) {
        Log::Error("StartRoutine: " + TypeName() + " has no routine named \"" + std::string(name) +
                   "\"");
        return {};
    }
    if (IsDestroyed() || destroying_ || !InScene() || !GetSceneObject().IsActiveInHierarchy()) {
        std::string where = IsAttached() ? "\"" + GetSceneObject().GetName() + "\"" : "no object";
        Log::Error("StartRoutine: " + TypeName() + " on " + where + " is not active in the " +
                   "scene; the routine \"" + std::string(name) + "\" does not start");
        return {};
    }
    Routine routine;
    // A lambda coroutine's captures live in the factory: the routine keeps it alive, even if
    // the name is registered anew meanwhile.
    std::shared_ptr<RoutineFactory> factory = found->second;
    if (!SafeCall(this, "StartRoutine(\"" + std::string(name) + "\")",
                  [&] { routine = (*factory)(argument); }))
        return {};
    if (!routine.Valid()) return {};
    return Scheduler()->Start(std::move(routine), this, std::string(name), std::move(factory));
}

RoutineScheduler* Behaviour::Scheduler() const {
    // A behaviour outside a scene has no routines to stop: they start only in one.
    return InScene() ? &GetSceneObject().GetScene()->GetEngine().Routines() : nullptr;
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // Unlike the two overloads below, this passes no owner, only the handle.
    if (RoutineScheduler* routines = Scheduler()) routines->Stop(handle);
}

void Behaviour::StopRoutine(std::string_view name) {
    if (RoutineScheduler* routines = Scheduler()) routines->StopNamed(*this, name);
}

void Behaviour::StopAllRoutines() {
    if (RoutineScheduler* routines = Scheduler()) routines->StopAll(*this);
}

void Behaviour::RegisterRoutineFactory(std::string name, RoutineFactory factory) {
    // Replaces the pointer rather than the factory behind it, which running routines may still
    // hold.
    routineFactories_[std::move(name)] = std::make_shared<RoutineFactory>(std::move(factory));
}

bool Behaviour::HasRoutine(std::string_view name) const {
    return routineFactories_.find(name) != routineFactories_.end();
}

}  // namespace zindle
