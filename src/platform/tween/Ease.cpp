#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace zindle {

namespace {

float OutBack(float t, float overshoot) {
    // Cubic through (0, 0) and (1, 1) whose slope at the end is negative for overshoot > 0.
    const float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // The end points are returned exactly so a finished tween lands on its value, not near it.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::OutSine:
            return static_cast<float>(std::sin(t * std::numbers::pi / 2.0));
        case Ease::OutBack:
            return OutBack(t, overshoot);
    }
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::OutSine:
            return "OutSine";
        case Ease::OutBack:
            return "OutBack";
    }
    return "?";
}

}  // namespace zindle
