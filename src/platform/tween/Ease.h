#pragma once
// Easing curves: how a tween's progress through its duration maps to progress between its
// start and end values.

namespace zindle {

/// The curves a tween can follow. OutQuad is the default of every tween.
enum class Ease {
    Linear,
    InQuad,   ///< starts slow, speeds up
    OutQuad,  ///< starts fast, slows down
    OutSine,  ///< a gentler slow-down than OutQuad
    OutBack,  ///< overshoots the end value, then settles on it; see kDefaultOvershoot
};

/// How far OutBack overshoots by default (about 10 % past the end value). 0 gives no overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The eased progress for time fraction `t`. `t` is clamped to [0, 1]; the result is exactly 0 at
/// t = 0 and exactly 1 at t = 1, and may leave [0, 1] in between (OutBack). `overshoot` is used
/// by OutBack only.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// The curve's name as written in logs ("OutQuad", ...).
const char* EaseName(Ease ease);

}  // namespace zindle
