#pragma once
// The engine's clocks as the game sees them: frame and physics-step durations, elapsed times.

#include <cstdint>

namespace zindle {

/// Time values of the running engine, in seconds. Scaled values follow timeScale; unscaled
/// values do not. Inside a physics step (FixedUpdate and the step hooks) deltaTime() is the
/// scaled step length and time() the physics clock. Main thread only.
class Time {
  public:
    /// Length of one physics step in scaled seconds.
    static constexpr double kFixedDeltaTime = 0.02;
    /// The most scaled time one frame hands to the physics steps (16 steps, 17 with a carried
    /// remainder). A longer frame, or a large timeScale, leaves physics behind the frame clock
    /// instead of running steps without end.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the engine started (the physics clock inside a physics step).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// Scaled seconds at the start of the current frame, even inside a physics step.
    double frameTime() const { return time_; }
    /// Scaled seconds of physics steps run so far.
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Scale applied to frame durations; 0 stops scaled time and physics steps.
    double timeScale() const { return timeScale_; }
    /// Throws std::invalid_argument for a negative scale.
    void setTimeScale(double scale);
    /// Frames begun so far (1 during the first frame).
    std::uint64_t frameCount() const { return frameCount_; }
    /// Physics steps begun so far.
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the engine.
    void BeginFrame(double unscaledDelta);
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

  private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedDeltaTime_ = kFixedDeltaTime;
    double timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace zindle
