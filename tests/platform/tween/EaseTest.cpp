/*
 * Checks Evaluate, which maps a time from 0 to 1 to a progress value along a chosen curve. A table
 * pins single points, a second test pins both ends and the clamping of time, and a third looks at
 * the shape of OutBack, the curve that runs beyond 1 before it settles.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zindle {

// One point on a curve; only the OutBack rows vary the overshoot.
struct EaseCase {
    Ease ease;
    float overshoot;
    float t;
    float expected;
};

TEST(EaseTest, CurvesTakeTheirValuesAtKeyPoints) {
    // OutQuad is 1 - (1 - t)^2, so t = 0.25 gives 1 - 0.5625 = 0.4375. OutBack is 1 + (s + 1)(t -
    // 1)^3 + s(t - 1)^2, so s = 1 and t = 0.5 give 1 - 0.25 + 0.25 = 1.
    const EaseCase cases[] = {
        {Ease::Linear, kDefaultOvershoot, 0.25f, 0.25f},
        {Ease::InQuad, kDefaultOvershoot, 0.5f, 0.25f},
        {Ease::InQuad, kDefaultOvershoot, 0.25f, 0.0625f},
        {Ease::OutQuad, kDefaultOvershoot, 0.5f, 0.75f},
        {Ease::OutQuad, kDefaultOvershoot, 0.25f, 0.4375f},
        {Ease::OutSine, kDefaultOvershoot, 0.5f, 0.70710678f},
        {Ease::OutSine, kDefaultOvershoot, 1.0f / 3.0f, 0.5f},
        // With the default overshoot the curve passes its end by about 10 %.
        {Ease::OutBack, kDefaultOvershoot, 0.5f, 1.0876975f},
        {Ease::OutBack, kDefaultOvershoot, 0.8f, 1.0464506f},
        // The pop-in of panels uses overshoot 1: it reaches its end value halfway.
        {Ease::OutBack, 1.0f, 0.5f, 1.0f},
        {Ease::OutBack, 1.0f, 0.25f, 0.71875f},
        {Ease::OutBack, 0.0f, 0.5f, 0.875f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t, c.overshoot), c.expected, 1e-5f)
            << EaseName(c.ease) << " overshoot " << c.overshoot << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAndEndsExactlyAndClampsTime) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutSine, Ease::OutBack}) {
        // Compared exactly, without tolerance, because a finished animation has to land on its end
        // value and not merely near it.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f) << EaseName(ease);
    }
}

TEST(EaseTest, OutBackRisesPastItsEndAndComesBack) {
    float peak = 0.0f;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
    EXPECT_LT(Evaluate(Ease::OutBack, 0.99f), peak);
}

}  // namespace zindle
