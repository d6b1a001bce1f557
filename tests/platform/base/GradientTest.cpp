/*
 * Checks that colour and alpha are blended separately, each between its own keys, and hold the end
 * values outside them.
 */
#include "platform/base/Gradient.h"

#include <gtest/gtest.h>

namespace zindle {
namespace {

TEST(GradientTest, ChannelsBlendBetweenKeysAndHoldBeyondThem) {
    // The colour keys are given last first, so they must be put in order by time. At 0.25 the
    // alpha is 1 - 0.5 * 0.25 = 0.875.
    Gradient gradient{{{1, 0, 0, 0.75f}, {0, 0, 1, 0.25f}}, {{1, 0}, {0.5f, 1}}};
    struct Case {
        float time;
        Color color;
    };
    for (const Case& c :
         {Case{-1, {0, 0, 1, 1}}, Case{0.25f, {0, 0, 1, 0.875f}},
          Case{0.5f, {0.5f, 0, 0.5f, 0.75f}}, Case{1, {1, 0, 0, 0.5f}}, Case{7, {1, 0, 0, 0.5f}}}) {
        SCOPED_TRACE(c.time);
        const Color got = gradient.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.color.r, 1e-6f);
        EXPECT_NEAR(got.g, c.color.g, 1e-6f);
        EXPECT_NEAR(got.b, c.color.b, 1e-6f);
        EXPECT_NEAR(got.a, c.color.a, 1e-6f);
    }
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White()) << "no keys";
}

}  // namespace
}  // namespace zindle
