/*
 * Supplies the seconds a frame lasts, from a fixed step or from measured real time. The measuring
 * clock also does the pacing: it sleeps inside NextDelta when a target rate is set.
 */
#include "platform/base/Clock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace zindle {

VirtualClock::VirtualClock(double step) : step_(0) {
    SetStep(step);
}

void VirtualClock::SetStep(double step) {
    // Negating the comparison also rejects NaN, for which step > 0 is false.
    if (!(step > 0) || !std::isfinite(step))
        throw std::invalid_argument("VirtualClock: the step must be a finite number > 0");
    step_ = step;
}

WallClock::WallClock(double maxDelta) : maxDelta_(maxDelta) {}

double WallClock::NextDelta() {
    auto now = Steady::now();
    if (!last_) {
        // The first frame has no predecessor; give it one frame's share.
        last_ = now;
        return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 1.0 / 60.0;
    }
    // At 50 fps the share is 20 ms: after 12 ms of work this sleeps about 8, and reading the clock
    // again makes the delta include the sleep.
    if (targetFrameRate_ > 0) {
        auto share = std::chrono::duration<double>(1.0 / targetFrameRate_);
        auto elapsed = now - *last_;
        if (elapsed < share) {
            std::this_thread::sleep_for(share - elapsed);
            now = Steady::now();
        }
    }
    double delta = std::chrono::duration<double>(now - *last_).count();
    // Takes the uncapped time, so whatever exceeds maxDelta_ is dropped rather than carried into
    // the next frame.
    last_ = now;
    return std::min(delta, maxDelta_);
}

}  // namespace zindle
