/*
 * Checks the conversion of a time point to a 32-bit count of seconds, which depends on the process
 * time zone, so each test sets a zone first.
 */
#include "core/LocalTimestamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "support/ZoneScope.h"

namespace tovrin {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

using test::ZoneScope;

system_clock::time_point At(long long unixSeconds) {
    return system_clock::time_point(seconds(unixSeconds));
}

TEST(LocalTimestampTest, SummerTimeAddsTheDifferenceFromTheEpochsOffset) {
    // The offset is one hour at the epoch and in January, so winter gives plain Unix seconds. In
    // July it is two hours, and 7200 - 3600 leaves 3600 to add.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const long long winter = 1704067200;  // 2024-01-01 00:00 UTC
    const long long summer = 1719792000;  // 2024-07-01 00:00 UTC
    EXPECT_EQ(LocalTimestamp::Of(At(winter)), winter);
    EXPECT_EQ(LocalTimestamp::Of(At(summer)), summer + 3600);
}

TEST(LocalTimestampTest, OneMinuteLaterIsSixtyMore) {
    ZoneScope zone("UTC0");
    EXPECT_EQ(LocalTimestamp::Of(At(1000060)) - LocalTimestamp::Of(At(1000000)), 60);
}

TEST(LocalTimestampTest, SaturatesAtTheLimitsOfThirtyTwoBits) {
    ZoneScope zone("UTC0");
    // Both inputs lie outside the 32-bit range. The result has to stop at the limit, where plain
    // narrowing would turn 5,000,000,000 into 705,032,704.
    EXPECT_EQ(LocalTimestamp::Of(At(5'000'000'000LL)), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(LocalTimestamp::Of(At(-5'000'000'000LL)), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace tovrin
