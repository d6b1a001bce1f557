#pragma once
// Module scene: objects, components, transforms, the scene, cloning, routines and the frame
// loop; this header is its face. Uses base.
//
// The engine: the scene, the clocks, the routines and the frame loop that drives them.

#include "platform/base/Clock.h"
#include "platform/base/ServiceRegistry.h"
#include "platform/base/Time.h"
#include "platform/scene/ImmediateGui.h"
#include "platform/scene/RoutineScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zindle {

class RandomGenerator;
class Scene;

/// The stages of a frame at which other systems plug in (see Engine::Frame).
enum class FramePhase {
    PhysicsStep,      // in each physics step, after FixedUpdate: step the physics world
    ContactDispatch,  // in each physics step, after the physics step: deliver begun contacts
    Input,            // once per frame, after the physics steps: input and UI events
    Systems,          // once per frame, after Update and routines: tweens and the like
    Render,           // once per frame, after LateUpdate and the immediate-mode pass
    Paused,           // when SetPaused(true) pauses the application, after the behaviours heard it
};

/// One engine per process or test. Constructing a second while one is alive throws
/// std::logic_error; Current() finds the live one. Main thread only.
///
/// Frame(dt) runs, in order:
///   1. pending Starts;
///   2. as many physics steps of 0.02 s (scaled) as the accumulated time asks, each: pending
///      Starts, FixedUpdate, PhysicsStep hooks, ContactDispatch hooks, routines waiting for the
///      physics step, destroys requested during the step;
///   3. Input hooks; 4. pending Starts; 5. Update; 6. routines (next frame, seconds,
///      predicates, operations); 7. Systems hooks (tweens); 8. LateUpdate;
///   9. the immediate-mode pass (OnGUI), then Render hooks; 10. end-of-frame routines;
///   11. deferred destroys.
/// Hooks and callbacks that throw are logged and the frame goes on.
class Engine {
  public:
    /// A virtual clock of 1/60 s when none is given.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    /// Stops every routine, then destroys every object (kept ones too) with their OnDisable and
    /// OnDestroy: whatever those callbacks use must outlive the engine.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine; throws std::logic_error when there is none.
    static Engine& Current();
    static bool HasCurrent();

    Scene& GetScene() const { return *scene_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    Clock& GetClock() const { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock);

    /// Runs one frame lasting `dt` unscaled seconds (>= 0). Throws std::logic_error when called
    /// from inside a frame.
    void Frame(double dt);
    /// One frame with the clock's next duration.
    void Step();
    void RunFrames(int count);
    /// Frames until at least `seconds` of clock time have passed (on a virtual clock of step
    /// s: ceil(seconds / s) frames).
    void RunSeconds(double seconds);
    /// Frames until the predicate holds (checked before each frame) or maxFrames ran; returns
    /// whether it holds.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
    /// Frames until a quit is requested (the program's main loop).
    void RunUntilQuit();

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Application pause notification: sends OnApplicationPause(paused) to every active and
    /// enabled behaviour when the state changes; on pausing, then runs the Paused hooks.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    using HookId = std::uint64_t;
    /// Plugs a function into a phase; hooks of a phase run in the order added.
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    /// AddHook(FramePhase::Systems, ...).
    HookId AddFrameSystem(std::function<void()> system) {
        return AddHook(FramePhase::Systems, std::move(system));
    }
    /// Removes a hook; unknown ids are ignored. Safe from inside a hook.
    void RemoveHook(HookId id);

    /// The labels recorded by the last immediate-mode pass.
    const std::vector<GuiLabel>& GuiLabels() const { return gui_.Labels(); }
    ImmediateGui& Gui() { return gui_; }

    /// Whether a physics step is under way (deferred destroys then wait for its end).
    bool InFixedStep() const { return time_.inFixedStep(); }
    bool InFrame() const { return inFrame_; }

    /// The random generator the host hands over; throws std::logic_error when none is set.
    RandomGenerator& GetRandom() const;
    void SetRandom(std::unique_ptr<RandomGenerator> random);
    /// Services the engine owns without knowing them, one per type: the host's application
    /// facts and settings (Application::Of, StoredSettings::Of), input, the SDK layers.
    template <class T>
    T& Service() const {
        return services_.Get<T>();
    }
    template <class T>
    void SetService(std::unique_ptr<T> service) {
        services_.Set(std::move(service));
    }
    template <class T>
    bool HasService() const {
        return services_.Has<T>();
    }

  private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    void RunHooks(FramePhase phase);
    void RunFixedStep();
    template <class Fn>
    void ForEachBehaviour(Fn&& fn);

    static Engine* current_;

    std::unique_ptr<Clock> clock_;
    Time time_;
    RoutineScheduler routines_;
    ImmediateGui gui_;
    std::unique_ptr<Scene> scene_;
    // Shared so a pass can hold the hooks it runs without copying their functions, and a hook
    // that removes itself lives until it returns.
    std::vector<std::shared_ptr<Hook>> hooks_;
    std::vector<std::shared_ptr<Hook>> dueHooks_;  // RunHooks' list, kept for its capacity
    HookId nextHookId_ = 1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    std::unique_ptr<RandomGenerator> random_;
    ServiceRegistry services_;
};

}  // namespace zindle
