#pragma once
// A component with an enabled flag that the engine drives through its moments.

#include "platform/scene/Component.h"
#include "platform/scene/ContactInfo.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace zindle {

class RoutineScheduler;

/// A component the engine calls at its moments. Order over a behaviour's life:
///   Awake      once: at once when added to an object active in the scene's hierarchy, else at
///              the object's first activation. Runs whether or not the behaviour is enabled.
///   OnEnable   each time it becomes active and enabled.
///   Start      once, before its first FixedUpdate or Update, whichever comes first, only while
///              active and enabled. When a tree is loaded or cloned every Awake of the tree runs
///              before any Start.
///   FixedUpdate every physics step (0.02 s), Update every frame, LateUpdate after Update;
///              only once started and while active and enabled.
///   OnContactBegin / OnTriggerBegin after the physics step that began the contact.
///   OnGUI      in the immediate-mode pass of every frame (GUI::Label works only here).
///   OnApplicationPause when the application is paused or resumed (Engine::SetPaused).
///   OnDisable  each time it stops being active and enabled (also before OnDestroy).
///   OnDestroy  once, when destroyed, if Awake ran.
/// An exception escaping any of them is logged as an error and the frame goes on.
/// Behaviours on detached objects (templates) receive no moments.
class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    bool IsEnabled() const { return enabled_; }
    /// Enabling or disabling sends OnEnable / OnDisable when the object is active in the scene.
    /// Disabling does not stop routines.
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the scene's hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    /// Runs the routine at once up to its first wait; then the engine resumes it. Returns an
    /// empty handle (after logging an error) when the object is inactive or detached, or the
    /// behaviour destroyed. Routines stop when the behaviour is destroyed or its object leaves
    /// the active hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    /// Starts the routine registered under `name` with an optional argument; an unknown name
    /// logs an error and returns an empty handle.
    RoutineHandle StartRoutine(std::string_view name, std::any argument = {});
    /// Stops one routine; a stale or empty handle is harmless.
    void StopRoutine(RoutineHandle handle);
    /// Stops every running routine of this behaviour started under `name`.
    void StopRoutine(std::string_view name);
    /// Stops every running routine of this behaviour.
    void StopAllRoutines();

    using RoutineFactory = std::function<Routine(const std::any& argument)>;
    /// Registers a routine that can be started by name. `factory` takes either nothing or
    /// `const std::any&` (the argument given to StartRoutine). Registrations are not copied by
    /// Clone (they usually capture `this`): register in Awake. A later registration of the same
    /// name replaces the earlier one.
    template <class F>
    void RegisterRoutine(std::string name, F&& factory) {
        if constexpr (std::is_invocable_v<F&, const std::any&>) {
            RegisterRoutineFactory(std::move(name), RoutineFactory(std::forward<F>(factory)));
        } else {
            RegisterRoutineFactory(std::move(name), [f = std::forward<F>(factory)](
                                                        const std::any&) mutable { return f(); });
        }
    }
    bool HasRoutine(std::string_view name) const;

    /// Whether Awake / Start have run.
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

  protected:
    /// Copies the enabled flag; the copy has not awoken or started and has no routines.
    Behaviour(const Behaviour& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The moments a class leaves out note it on their first call, and are not called again.
    virtual void FixedUpdate() { skips_ |= kSkipsFixedUpdate; }
    virtual void Update() { skips_ |= kSkipsUpdate; }
    virtual void LateUpdate() { skips_ |= kSkipsLateUpdate; }
    virtual void OnContactBegin(const ContactInfo& /*contact*/) {}
    virtual void OnTriggerBegin(const ContactInfo& /*contact*/) {}
    virtual void OnGUI() { skips_ |= kSkipsGUI; }
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  public:
    // Engine entry points: each checks the behaviour's state, calls the moment under SafeCall
    // and does nothing when the moment does not apply. Physics and the UI call the Send*
    // functions; the rest are the frame loop's.
    void SendContactBegin(const ContactInfo& contact);
    void SendTriggerBegin(const ContactInfo& contact);
    void SendApplicationPause(bool paused);
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    /// Runs Start if it is due (not started, awoken, active and enabled). Returns whether it ran.
    bool RunStartIfDue();

  private:
    friend class Scene;
    friend class SceneObject;
    void RegisterRoutineFactory(std::string name, RoutineFactory factory);
    /// The object entered the active hierarchy (or the behaviour was added to an active one).
    void NotifyActivated();
    /// The object left the active hierarchy: OnDisable if due, routines stop.
    void NotifyDeactivated();
    /// OnDisable if due, then OnDestroy if awoken; routines stop.
    void NotifyDestroying();
    bool InScene() const;
    /// The routines of the engine whose scene holds this behaviour; null outside a scene.
    RoutineScheduler* Scheduler() const;

    enum : std::uint8_t {
        kSkipsFixedUpdate = 1,
        kSkipsUpdate = 2,
        kSkipsLateUpdate = 4,
        kSkipsGUI = 8,
    };
    /// The per-frame moments this class does not implement (kSkips*), found on their first call.
    std::uint8_t skips_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;
    bool destroying_ = false;
    // Shared so that a running routine keeps its factory (and a lambda's captures) alive.
    std::map<std::string, std::shared_ptr<RoutineFactory>, std::less<>> routineFactories_;
};

}  // namespace zindle
