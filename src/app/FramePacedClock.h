#pragma once
// The window run's clock: real time, paced to the frame rate the application asks for now.

#include "platform/base/Clock.h"

namespace zindle {
class Application;
}

namespace tovrin::app {

/// A WallClock that follows Application::targetFrameRate each frame (scripts change it while
/// the game runs); the platform default (-1 or 0) paces to kDefaultFrameRate. The application
/// must outlive the clock.
class FramePacedClock : public zindle::Clock {
  public:
    static constexpr int kDefaultFrameRate = 60;

    explicit FramePacedClock(const zindle::Application& application);
    double NextDelta() override;

  private:
    const zindle::Application& application_;
    zindle::WallClock wall_;
};

}  // namespace tovrin::app
