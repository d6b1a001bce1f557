#include "platform/skeleton/SkeletonCurve.h"

#include <algorithm>
#include <cmath>

namespace zindle {
namespace {

// One coordinate of the cubic from 0 through handles p1, p2 to 1.
float CubicAt(float t, float p1, float p2) {
    float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

float CubicSlope(float t, float p1, float p2) {
    float u = 1.0f - t;
    return 3.0f * u * u * p1 + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (1.0f - p2);
}

// The curve parameter whose x is `x`. x(t) rises monotonically because both x handles lie in
// 0..1: Newton steps converge fast where the slope is healthy, bisection takes over where it
// flattens.
float ParameterForX(float x, float x1, float x2) {
    float t = x;
    for (int i = 0; i < 6; ++i) {
        float error = CubicAt(t, x1, x2) - x;
        if (std::fabs(error) < 1e-6f) return t;
        float slope = CubicSlope(t, x1, x2);
        if (std::fabs(slope) < 1e-4f) break;
        t = std::clamp(t - error / slope, 0.0f, 1.0f);
    }
    float low = 0.0f, high = 1.0f;
    t = x;
    for (int i = 0; i < 30; ++i) {
        float value = CubicAt(t, x1, x2);
        if (std::fabs(value - x) < 1e-6f) break;
        (value < x ? low : high) = t;
        t = 0.5f * (low + high);
    }
    return t;
}

}  // namespace

float SkeletonCurve::Apply(float fraction) const {
    switch (kind) {
        case Kind::Stepped:
            return 0.0f;
        case Kind::Bezier:
            if (fraction <= 0.0f) return 0.0f;
            if (fraction >= 1.0f) return 1.0f;
            return CubicAt(ParameterForX(fraction, x1, x2), y1, y2);
        case Kind::Linear:
            break;
    }
    return fraction;
}

}  // namespace zindle
