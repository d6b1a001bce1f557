/*
 * Reads the application's wanted rate before taking each delta, so a change applies from the next
 * call.
 */
#include "app/FramePacedClock.h"

#include "platform/system/Application.h"

namespace tovrin::app {

FramePacedClock::FramePacedClock(const zindle::Application& application)
    : application_(application) {}

double FramePacedClock::NextDelta() {
    const int wanted = application_.targetFrameRate();
    // A wanted 30 stays 30; -1 becomes 60.
    wall_.SetTargetFrameRate(wanted > 0 ? wanted : kDefaultFrameRate);
    return wall_.NextDelta();
}

}  // namespace tovrin::app
