#include "core/LocalTimestamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace tovrin {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Runs the test body in a fixed zone given as a POSIX rule, so no zone database is needed.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

system_clock::time_point At(long long unixSeconds) {
    return system_clock::time_point(seconds(unixSeconds));
}

TEST(LocalTimestampTest, SummerTimeAddsTheDifferenceFromTheEpochsOffset) {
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
    EXPECT_EQ(LocalTimestamp::Of(At(5'000'000'000LL)), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(LocalTimestamp::Of(At(-5'000'000'000LL)), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace tovrin
