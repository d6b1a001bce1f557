#pragma once
// Where frame durations come from: a fixed virtual step (tests, headless) or the wall clock.

#include <chrono>
#include <optional>

namespace zindle {

/// Source of frame durations for Engine::Step.
class Clock {
  public:
    virtual ~Clock() = default;
    /// Seconds (unscaled) the next frame lasts.
    virtual double NextDelta() = 0;
};

/// Every frame lasts the same time; runs as fast as the machine allows. Deterministic.
class VirtualClock : public Clock {
  public:
    /// `step` in seconds, > 0; throws std::invalid_argument otherwise.
    explicit VirtualClock(double step = 1.0 / 60.0);
    double NextDelta() override { return step_; }
    double Step() const { return step_; }
    void SetStep(double step);

  private:
    double step_;
};

/// Measures real time between frames, capped at maxDelta so a stall (a dragged window, a
/// breakpoint) does not become one huge frame. With a target frame rate it sleeps the rest of
/// each frame's share.
class WallClock : public Clock {
  public:
    explicit WallClock(double maxDelta = 1.0 / 3.0);
    double NextDelta() override;
    /// Frames per second to pace to; 0 or less runs unpaced.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    using Steady = std::chrono::steady_clock;
    double maxDelta_;
    int targetFrameRate_ = 0;
    std::optional<Steady::time_point> last_;
};

}  // namespace zindle
