/*
 * Advances the frame and physics clocks, which BeginFrame and BeginFixedStep move separately.
 */
#include "platform/base/Time.h"

#include <cmath>
#include <stdexcept>

namespace zindle {

void Time::setTimeScale(double scale) {
    // Negated so that NaN, which fails the comparison, is refused too.
    if (!(scale >= 0) || !std::isfinite(scale))
        throw std::invalid_argument("timeScale must be a finite number >= 0");
    timeScale_ = scale;
}

void Time::BeginFrame(double unscaledDelta) {
    ++frameCount_;
    inFixedStep_ = false;
    unscaledDeltaTime_ = unscaledDelta;
    // A scale set mid-frame first counts here, at the next frame.
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDelta;
}

void Time::BeginFixedStep() {
    ++fixedStepCount_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

}  // namespace zindle
