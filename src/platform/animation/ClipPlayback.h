#pragma once
// One clip being played: its play time, wrap mode, speed and blend weight. Animation keeps one
// per clip it plays, Animator one per state it plays or fades out.

#include <functional>
#include <memory>

#include "platform/animation/AnimationClip.h"

namespace zindle {

using AnimationEventListener = std::function<void(const AnimationEvent& event)>;

struct ClipPlayback {
    std::shared_ptr<AnimationClip> clip;
    /// Seconds of play since the start, unwrapped (a looping clip's time keeps growing).
    double time = 0.0;
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    float weight = 1.0f;
    /// Weight gained per second while fading (negative to fade out); 0 when not fading.
    float fadeRate = 0.0f;

    /// The time inside the clip.
    float LocalTime() const;
    /// Play time over clip length (past 1 once a looping clip has gone round).
    float NormalizedTime() const;
    /// Whether a Once clip has reached its end.
    bool Finished() const;
    /// Moves the play time on by `seconds` (speed applied) and calls `listener` for each
    /// event passed, in the order play passes them.
    void Advance(double seconds, const AnimationEventListener& listener);
    /// Moves the weight along its fade; returns false once a fade out has reached 0.
    bool AdvanceFade(double seconds);
};

/// Calls `listener` for each event of `clip` that play passes going from play time `from` to
/// `to` (from <= to). Events at 0 fire when play starts at 0; a looping clip's events at its
/// start fire each time round, at its end each time it completes; a ping-pong clip's at a
/// turning point once per turn.
void ForEachEventPassed(const AnimationClip& clip, WrapMode mode, double from, double to,
                        const AnimationEventListener& listener);

}  // namespace zindle
