/*
 * Checks integer and float draws by sampling them: bounds, coverage, even spread and
 * repeatability. The sampling tests use fixed seeds, so a failure can be repeated; only the two
 * unseeded generators at the end differ from run to run. Integer Range leaves out its upper bound
 * and RangeInclusive keeps it, while a float Range is allowed to return either end.
 */
#include "platform/base/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace zindle {

TEST(RandomGeneratorTest, IntegerRangesKeepTheirBoundsAndReachEveryValue) {
    struct Case {
        int min, max;
        bool inclusive;
    };
    const Case cases[] = {
        {0, 10, false}, {-5, 5, false}, {7, 8, false}, {1, 6, true}, {-3, -1, true}, {9, 9, true},
    };
    RandomGenerator random(1234);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // The largest value allowed: -5..5 exclusive ends at 4 and has 10 values, 9..9 inclusive
        // has just one.
        const int top = c.inclusive ? c.max : c.max - 1;
        std::map<int, int> seen;
        // No case has more than 10 values, so the chance that 2000 draws miss one of them is
        // negligible.
        for (int i = 0; i < 2000; ++i) {
            int value =
                c.inclusive ? random.RangeInclusive(c.min, c.max) : random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, top);
            ++seen[value];
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(top - c.min + 1));
    }
}

// Integer arguments in the wrong order are not swapped: Range(5, 3) gives 5. Float ranges differ,
// as the 2..1 case further down draws between the two.
TEST(RandomGeneratorTest, EmptyOrReversedIntegerRangesGiveTheLowerArgument) {
    RandomGenerator random(5);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.RangeInclusive(4, 2), 4);
}

// The range holds 2^32 values, so neither its size nor max - min fits in an int.
TEST(RandomGeneratorTest, WholeIntRangeStaysInsideWithoutOverflow) {
    RandomGenerator random(99);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int inclusive = random.RangeInclusive(INT_MIN, INT_MAX);
        int exclusive = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(exclusive, INT_MAX);
        // Both signs must turn up, which a width wrapped round to a tiny range would not give.
        negative |= inclusive < 0;
        positive |= inclusive > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomGeneratorTest, IntegerDrawsAreEvenlySpread) {
    RandomGenerator random(42);
    std::vector<int> counts(6);
    for (int i = 0; i < 60000; ++i) ++counts[random.Range(0, 6)];
    // A standard deviation is about 91 draws; six and a half of them is far outside chance.
    for (int count : counts) EXPECT_NEAR(count, 10000, 600);
}

TEST(RandomGeneratorTest, FloatRangesStayInsideTheClosedInterval) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0.5f, 2.5f}, {2.0f, 1.0f}, {-1e6f, 1e6f}, {3.0f, 3.0f}};
    RandomGenerator random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // The bounds are sorted because one case passes them in reverse.
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Each starts at the opposite end, so that the first draw replaces both.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 5000; ++i) {
            float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // The draws cover the interval, not some part of it.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        // For -1e6..1e6 the largest draw must reach 980,000; for 3..3 the slack is zero and the
        // draws must be exactly 3.
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 5000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(RandomGeneratorTest, SameSeedGivesTheSameDraws) {
    // Mixes the four kinds of draw, 200 numbers in all, so that a difference in how much state any
    // of them uses shifts what follows.
    auto draws = [](RandomGenerator& random) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(random.Range(0, 1000));
            out.push_back(random.RangeInclusive(-9, 9));
            out.push_back(random.Range(0.0f, 1.0f));
            out.push_back(random.Value());
        }
        return out;
    };
    RandomGenerator first(2024), second(2024), other(2025);
    auto expected = draws(first);
    EXPECT_EQ(draws(second), expected);
    EXPECT_NE(draws(other), expected);
    // This generator has already made 200 draws, so Seed must reset its whole state and not just
    // mix in a new number.
    other.Seed(2024);
    EXPECT_EQ(draws(other), expected);

    RandomGenerator unseeded1, unseeded2;
    EXPECT_NE(draws(unseeded1), draws(unseeded2));
}

}  // namespace zindle
