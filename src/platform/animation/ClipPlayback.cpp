/*
 * Moves a clip's play time and blend weight on and reports the animation events passed on the way.
 * Advance keeps the time unwrapped and hands the stretch it covered to ForEachEventPassed, which
 * cuts it into passes through the clip. FirePass then calls the listener for one pass at a time.
 */
#include "platform/animation/ClipPlayback.h"

#include <algorithm>
#include <cmath>

namespace zindle {
namespace {

// Events in [a, b] of one pass through the clip, in the order play meets them.
void FirePass(const std::vector<AnimationEvent>& events, double a, double b, bool includeStart,
              bool includeEnd, bool backward, const AnimationEventListener& listener) {
    auto inside = [&](double t) {
        return (t > a || (includeStart && t == a)) && (t < b || (includeEnd && t == b));
    };
    if (!backward) {
        for (const auto& event : events) {
            if (inside(event.time)) listener(event);
        }
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (inside(it->time)) listener(*it);
        }
    }
}

}  // namespace

float ClipPlayback::LocalTime() const {
    if (!clip) return 0.0f;
    return WrapTime(static_cast<float>(time), clip->length(), wrapMode);
}

float ClipPlayback::NormalizedTime() const {
    if (!clip || clip->length() <= 0.0f) return 1.0f;
    return static_cast<float>(time / clip->length());
}

bool ClipPlayback::Finished() const {
    return wrapMode == WrapMode::Once && clip && time >= clip->length();
}

void ClipPlayback::Advance(double seconds, const AnimationEventListener& listener) {
    double from = time;
    time += seconds * speed;
    if (time < 0.0) time = 0.0;
    if (clip && wrapMode == WrapMode::Once) time = std::min(time, double(clip->length()));
    // Time that stood still or ran backwards under a negative speed reports no events.
    if (clip && listener && time > from) ForEachEventPassed(*clip, wrapMode, from, time, listener);
}

bool ClipPlayback::AdvanceFade(double seconds) {
    if (fadeRate == 0.0f) return true;
    weight += static_cast<float>(fadeRate * seconds);
    if (fadeRate > 0.0f && weight >= 1.0f) {
        weight = 1.0f;
        fadeRate = 0.0f;
    }
    if (fadeRate < 0.0f && weight <= 0.0f) {
        // fadeRate stays negative here, so later calls return false again.
        weight = 0.0f;
        return false;
    }
    return true;
}

void ForEachEventPassed(const AnimationClip& clip, WrapMode mode, double from, double to,
                        const AnimationEventListener& listener) {
    const auto& events = clip.events();
    if (events.empty() || to < from) return;
    double length = clip.length();
    if (mode == WrapMode::Once || mode == WrapMode::Default || length <= 0.0) {
        // An event exactly at `to` waits for the next stretch, except at the clip's end, where a
        // Once clip stops.
        FirePass(events, from, std::min(to, length), true, to >= length, false, listener);
        return;
    }
    // With length 2, going from 1.5 to 4.5 touches passes 0, 1 and 2.
    auto first = static_cast<long long>(std::floor(from / length));
    auto last = static_cast<long long>(std::floor(to / length));
    for (long long k = first; k <= last; ++k) {
        double start = double(k) * length;
        double a = std::max(from, start) - start;
        double b = std::min(to, start + length) - start;
        // A stretch ending exactly on a boundary gives the next pass no width; its start is left
        // to the next call.
        if (b < a || (b == a && !(from == 0.0 && k == 0))) continue;
        if (mode == WrapMode::Loop) {
            FirePass(events, a, b, true, b == length, false, listener);
        } else if (k % 2 == 0) {
            FirePass(events, a, b, k == 0 && a == 0.0, true, false, listener);
        } else {
            // Odd passes run backwards, so offsets are mirrored: with length 2, offsets 0 to 0.5
            // become clip times 2 down to 1.5. Time 2 is left out because it belongs to the
            // forward pass before.
            FirePass(events, length - b, length - a, true, false, true, listener);
        }
    }
}

}  // namespace zindle
