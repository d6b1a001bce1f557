/*
 * Computes easing curves that map progress from 0 to 1 onto an eased value. Evaluate answers the
 * end points and Linear itself; for other curves FormOf splits the name into a shape and a phase,
 * and Shaped builds the result from the shape's "in" curve. A new shape therefore needs one
 * formula in In, unless its in-out form has constants of its own as Elastic's does. The functions
 * keep no state, and the curves are calculated in double before the result is narrowed to float.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace zindle {

namespace {

constexpr double kPi = std::numbers::pi;

// Ten shapes in three phases make up the thirty curves besides Linear.
enum class Shape { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Phase { In, Out, InOut };

struct Form {
    Shape shape;
    Phase phase;
};

// The "in" form of each shape on [0, 1]; the other phases are built from it.
double In(Shape shape, double t, double overshoot) {
    switch (shape) {
        case Shape::Sine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Shape::Quad:
            return t * t;
        case Shape::Cubic:
            return t * t * t;
        case Shape::Quart:
            return t * t * t * t;
        case Shape::Quint:
            return t * t * t * t * t;
        case Shape::Expo:
            // At t = 0 this is 2^-10, about 0.001, not 0; Evaluate hides the small step by
            // returning 0 there itself.
            return std::exp2(10.0 * t - 10.0);
        case Shape::Circ:
            // Needs t no greater than 1, or the root is taken of a negative number. Shaped's
            // reflections and halvings keep it in range.
            return 1.0 - std::sqrt(1.0 - t * t);
        case Shape::Back:
            // Dips below zero first, then climbs to 1. With an overshoot of 1, t = 0.25 gives
            // 0.0625 * -0.5 = -0.03125, t = 0.5 gives 0 and t = 1 gives 1.
            return t * t * ((overshoot + 1.0) * t - overshoot);
        case Shape::Elastic:
            // A sine wave with a period of 0.3 in t, whose amplitude doubles with every 0.1. At t
            // = 1 the sine's argument is -0.75 * 2 pi / 3, a quarter turn back, so the result is
            // exactly the end value 1.
            return -std::exp2(10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * kPi / 3.0));
        case Shape::Bounce:
            break;
    }
    // The bounce is defined by its "out" form: four parabolas of falling height.
    const double u = 1.0 - t;
    // n is d squared, so the first parabola reaches 1 exactly at u = 1 / d, where the next one
    // takes over.
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    double out;
    if (u < 1.0 / d) {
        out = n * u * u;
    } else if (u < 2.0 / d) {
        // Each later parabola is centred on its own stretch and touches 1 at both ends; the lowest
        // points 0.75, 0.9375 and 0.984375 are 1 minus 1/4, 1/16 and 1/64. For u = 0.5, v is about
        // -0.04545 and out is 0.015625 + 0.75 = 0.765625.
        const double v = u - 1.5 / d;
        out = n * v * v + 0.75;
    } else if (u < 2.5 / d) {
        const double v = u - 2.25 / d;
        out = n * v * v + 0.9375;
    } else {
        const double v = u - 2.625 / d;
        out = n * v * v + 0.984375;
    }
    // Turns the "out" value back into the "in" form that callers expect; u = 0.5 gives 0.234375.
    return 1.0 - out;
}

double Shaped(Form form, double t, double overshoot) {
    switch (form.phase) {
        case Phase::In:
            return In(form.shape, t, overshoot);
        case Phase::Out:
            // The "in" curve turned by half a turn about the middle: Quad at t = 0.25 gives 1 -
            // 0.75 * 0.75 = 0.4375.
            return 1.0 - In(form.shape, 1.0 - t, overshoot);
        case Phase::InOut:
            break;
    }
    // The two halves of an in-out curve: the "in" curve squeezed into [0, 0.5], and its mirror.
    // Back and Elastic use the constants of their own in-out forms, so that each half swings as
    // far as the one-sided curve does.
    double inner = overshoot;
    if (form.shape == Shape::Back) inner = overshoot * 1.525;
    if (form.shape == Shape::Elastic) {
        // These constants give a period of 0.225 in t, where squeezing the "in" curve would give
        // 0.15. At t = 0.5 the sine is -1, so both halves come to 0.5 and meet without a jump.
        const double c = 2.0 * kPi / 4.5;
        if (t < 0.5) return -std::exp2(20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c) / 2.0;
        return std::exp2(-20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c) / 2.0 + 1.0;
    }
    // Each half runs the full "in" curve at double speed and half height. For Quad, t = 0.25 gives
    // 0.25 / 2 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
    if (t < 0.5) return In(form.shape, 2.0 * t, inner) / 2.0;
    return 1.0 - In(form.shape, 2.0 - 2.0 * t, inner) / 2.0;
}

Form FormOf(Ease ease) {
    switch (ease) {
        // clang-format off
        case Ease::Linear:       break;
        case Ease::InSine:       return {Shape::Sine, Phase::In};
        case Ease::OutSine:      return {Shape::Sine, Phase::Out};
        case Ease::InOutSine:    return {Shape::Sine, Phase::InOut};
        case Ease::InQuad:       return {Shape::Quad, Phase::In};
        case Ease::OutQuad:      return {Shape::Quad, Phase::Out};
        case Ease::InOutQuad:    return {Shape::Quad, Phase::InOut};
        case Ease::InCubic:      return {Shape::Cubic, Phase::In};
        case Ease::OutCubic:     return {Shape::Cubic, Phase::Out};
        case Ease::InOutCubic:   return {Shape::Cubic, Phase::InOut};
        case Ease::InQuart:      return {Shape::Quart, Phase::In};
        case Ease::OutQuart:     return {Shape::Quart, Phase::Out};
        case Ease::InOutQuart:   return {Shape::Quart, Phase::InOut};
        case Ease::InQuint:      return {Shape::Quint, Phase::In};
        case Ease::OutQuint:     return {Shape::Quint, Phase::Out};
        case Ease::InOutQuint:   return {Shape::Quint, Phase::InOut};
        case Ease::InExpo:       return {Shape::Expo, Phase::In};
        case Ease::OutExpo:      return {Shape::Expo, Phase::Out};
        case Ease::InOutExpo:    return {Shape::Expo, Phase::InOut};
        case Ease::InCirc:       return {Shape::Circ, Phase::In};
        case Ease::OutCirc:      return {Shape::Circ, Phase::Out};
        case Ease::InOutCirc:    return {Shape::Circ, Phase::InOut};
        case Ease::InBack:       return {Shape::Back, Phase::In};
        case Ease::OutBack:      return {Shape::Back, Phase::Out};
        case Ease::InOutBack:    return {Shape::Back, Phase::InOut};
        case Ease::InElastic:    return {Shape::Elastic, Phase::In};
        case Ease::OutElastic:   return {Shape::Elastic, Phase::Out};
        case Ease::InOutElastic: return {Shape::Elastic, Phase::InOut};
        case Ease::InBounce:     return {Shape::Bounce, Phase::In};
        case Ease::OutBounce:    return {Shape::Bounce, Phase::Out};
        case Ease::InOutBounce:  return {Shape::Bounce, Phase::InOut};
            // clang-format on
    }
    // Linear has no shape and would end up here as InQuad, so Evaluate has to return it before
    // calling FormOf. A value outside the enumeration does ease as InQuad.
    return {Shape::Quad, Phase::In};
}

}  // namespace

// The first test is negated so that a NaN, for which every ordered comparison is false, gives 0
// too. `overshoot` affects only the Back curves. Back and Elastic results may leave the range from
// 0 to 1 and are not clamped.
float Evaluate(Ease ease, float t, float overshoot) {
    // The end points are returned exactly so a finished tween lands on its value, not near it.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::Linear) return t;
    return static_cast<float>(Shaped(FormOf(ease), t, overshoot));
}

// Returns string literals, so the pointer stays valid for the whole run and the caller frees
// nothing. A value outside the enumeration gives "?", not null.
const char* EaseName(Ease ease) {
    switch (ease) {
        // clang-format off
        case Ease::Linear:       return "Linear";
        case Ease::InSine:       return "InSine";
        case Ease::OutSine:      return "OutSine";
        case Ease::InOutSine:    return "InOutSine";
        case Ease::InQuad:       return "InQuad";
        case Ease::OutQuad:      return "OutQuad";
        case Ease::InOutQuad:    return "InOutQuad";
        case Ease::InCubic:      return "InCubic";
        case Ease::OutCubic:     return "OutCubic";
        case Ease::InOutCubic:   return "InOutCubic";
        case Ease::InQuart:      return "InQuart";
        case Ease::OutQuart:     return "OutQuart";
        case Ease::InOutQuart:   return "InOutQuart";
        case Ease::InQuint:      return "InQuint";
        case Ease::OutQuint:     return "OutQuint";
        case Ease::InOutQuint:   return "InOutQuint";
        case Ease::InExpo:       return "InExpo";
        case Ease::OutExpo:      return "OutExpo";
        case Ease::InOutExpo:    return "InOutExpo";
        case Ease::InCirc:       return "InCirc";
        case Ease::OutCirc:      return "OutCirc";
        case Ease::InOutCirc:    return "InOutCirc";
        case Ease::InBack:       return "InBack";
        case Ease::OutBack:      return "OutBack";
        case Ease::InOutBack:    return "InOutBack";
        case Ease::InElastic:    return "InElastic";
        case Ease::OutElastic:   return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBounce:     return "InBounce";
        case Ease::OutBounce:    return "OutBounce";
        case Ease::InOutBounce:  return "InOutBounce";
            // clang-format on
    }
    return "?";
}

}  // namespace zindle
