#pragma once
// Easing curves: how a tween's progress through its duration maps to progress between its
// start and end values.

#include <array>

namespace zindle {

/// The curves a tween can follow. OutQuad is the default of every tween. "In" curves start slow,
/// "Out" curves end slow, "InOut" curves do both, each half a scaled copy of the other. The first
/// five keep their numbers from before the family was complete.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    OutSine,
    OutBack,  ///< overshoots the end value, then settles on it; see kDefaultOvershoot
    InSine,
    InOutSine,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,     ///< pulls back below the start first
    InOutBack,  ///< both
    InElastic,
    OutElastic,  ///< rings around the end value like a spring
    InOutElastic,
    InBounce,
    OutBounce,  ///< bounces on the end value like a dropped ball
    InOutBounce,
};

/// Every curve, in the order of the enumeration.
inline constexpr std::array kAllEases = {
    Ease::Linear,      Ease::InQuad,     Ease::OutQuad,      Ease::OutSine,    Ease::OutBack,
    Ease::InSine,      Ease::InOutSine,  Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,
    Ease::InOutCubic,  Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InQuint,
    Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,       Ease::OutExpo,    Ease::InOutExpo,
    Ease::InCirc,      Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,     Ease::InOutBack,
    Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

/// How far the Back curves overshoot by default (about 10 % past the end value). 0 gives no
/// overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The eased progress for time fraction `t`. `t` is clamped to [0, 1]; the result is exactly 0 at
/// t = 0 and exactly 1 at t = 1, and may leave [0, 1] in between (Back, Elastic). `overshoot` is
/// used by the Back curves only.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// The curve's name as written in logs and bound for scripts ("OutQuad", ...).
const char* EaseName(Ease ease);

}  // namespace zindle
