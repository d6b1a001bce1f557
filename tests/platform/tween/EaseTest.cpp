/*
 * Checks the easing curves through Evaluate in two ways: a table of single points with worked
 * values, and properties that whole groups of curves share, such as exact ends, clamped time,
 * mirror symmetry and the peak of OutBack. A curve listed in kAllEases gets its ends checked
 * without further work, but its shape is covered only by rows in the value table and the family
 * table. The later tests leave out the overshoot and so run with the default.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zindle {

// One row: Evaluate(ease, t, overshoot) has to give expected.
struct EaseCase {
    Ease ease;
    float overshoot;
    float t;
    float expected;
};

TEST(EaseTest, CurvesTakeTheirValuesAtKeyPoints) {
    // OutBack with overshoot s is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2. For s = 1 and t = 0.25 that
    // is 1 - 0.84375 + 0.5625 = 0.71875; for s = 0 it is the same as OutCubic, 0.875 at t = 0.5.
    // OutQuad is 1 - (1 - t)^2, so 0.4375 at t = 0.25.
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
        // The rest of the family, each against its closed form worked out by hand.
        {Ease::InSine, kDefaultOvershoot, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
        {Ease::InOutSine, kDefaultOvershoot, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
        {Ease::InOutQuad, kDefaultOvershoot, 0.25f, 0.125f},       // 2 t^2
        {Ease::InOutQuad, kDefaultOvershoot, 0.75f, 0.875f},       // 1 - (2 - 2t)^2 / 2
        {Ease::InCubic, kDefaultOvershoot, 0.5f, 0.125f},
        {Ease::OutCubic, kDefaultOvershoot, 0.5f, 0.875f},
        {Ease::InOutCubic, kDefaultOvershoot, 0.25f, 0.0625f},  // 4 t^3
        {Ease::InQuart, kDefaultOvershoot, 0.5f, 0.0625f},
        {Ease::OutQuart, kDefaultOvershoot, 0.5f, 0.9375f},
        {Ease::InOutQuart, kDefaultOvershoot, 0.25f, 0.03125f},  // 8 t^4
        {Ease::InQuint, kDefaultOvershoot, 0.5f, 0.03125f},
        {Ease::OutQuint, kDefaultOvershoot, 0.5f, 0.96875f},
        {Ease::InOutQuint, kDefaultOvershoot, 0.75f, 0.984375f},    // 1 - (2 - 2t)^5 / 2
        {Ease::InExpo, kDefaultOvershoot, 0.5f, 0.03125f},          // 2^(10t - 10)
        {Ease::OutExpo, kDefaultOvershoot, 0.5f, 0.96875f},         // 1 - 2^(-10t)
        {Ease::InOutExpo, kDefaultOvershoot, 0.25f, 0.015625f},     // 2^(20t - 10) / 2
        {Ease::InCirc, kDefaultOvershoot, 0.5f, 0.13397460f},       // 1 - sqrt(3/4)
        {Ease::OutCirc, kDefaultOvershoot, 0.5f, 0.86602540f},      // sqrt(3/4)
        {Ease::InOutCirc, kDefaultOvershoot, 0.25f, 0.06698730f},   // (1 - sqrt(3/4)) / 2
        {Ease::InBack, kDefaultOvershoot, 0.5f, -0.0876975f},       // t^2 ((s + 1) t - s)
        {Ease::InOutBack, kDefaultOvershoot, 0.25f, -0.09968184f},  // with s * 1.525
        {Ease::InElastic, kDefaultOvershoot, 0.5f, -0.015625f},     // -2^-5 sin(-5.75 * 2pi/3)
        {Ease::OutElastic, kDefaultOvershoot, 0.5f, 1.015625f},     // 2^-5 sin(4.25 * 2pi/3) + 1
        {Ease::InOutElastic, kDefaultOvershoot, 0.25f,
         0.01196944f},                                          // -2^-5 sin(-6.125 * 2pi/4.5)/2
        {Ease::OutBounce, kDefaultOvershoot, 0.5f, 0.765625f},  // second bounce
        {Ease::OutBounce, kDefaultOvershoot, 0.9f, 0.988125f},  // third bounce
        {Ease::InBounce, kDefaultOvershoot, 0.5f, 0.234375f},
        {Ease::InOutBounce, kDefaultOvershoot, 0.25f, 0.1171875f},
    };
    for (const EaseCase& c : cases) {
        // The tolerance leaves room for float rounding in sines, roots and powers.
        EXPECT_NEAR(Evaluate(c.ease, c.t, c.overshoot), c.expected, 1e-5f)
            << EaseName(c.ease) << " overshoot " << c.overshoot << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAndEndsExactlyAndClampsTime) {
    for (Ease ease : kAllEases) {
        // The ends are compared exactly, which the bare formulas do not all give: 2^(10t - 10) is
        // 1/1024 at t = 0, not 0.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        // Without the clamp a curve would run on outside its range: t^2 is 0.25 at -0.5 and 9 at
        // 3.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f) << EaseName(ease);
    }
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesPassTheMiddle) {
    // Each row is in, out, in-out, the order in which the loop below unpacks it. Linear has no
    // such partners and is left out.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& [in, out, inOut] : families) {
        for (float t : {0.1f, 0.3f, 0.7f}) {
            // An out curve is its in curve turned by half a circle. For the quadratic pair at t =
            // 0.3, 1 - 0.7^2 = 0.51.
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << EaseName(out);
            // An in-out curve is symmetric about its own middle: InOutQuad gives 2 * 0.1^2 = 0.02
            // at 0.1 and 0.98 at 0.9.
            EXPECT_NEAR(Evaluate(inOut, 1.0f - t), 1.0f - Evaluate(inOut, t), 1e-5f)
                << EaseName(inOut);
        }
        // The two halves have to meet here, or the curve would jump.
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
    }
}

TEST(EaseTest, OutBackRisesPastItsEndAndComesBack) {
    float peak = 0.0f;
    // Samples t from 0.01 to 0.99. The top lies near t = 0.58 at about 1.10, and the curve is so
    // flat there that steps of 0.01 come close enough for the bounds below.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
    // Shortly before the end the curve has come down from its top again.
    EXPECT_LT(Evaluate(Ease::OutBack, 0.99f), peak);
}

}  // namespace zindle
