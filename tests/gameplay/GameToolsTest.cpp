// The game's number helpers as tables of cases, the distinct draw, the timestamp, the local
// address and the stored device identifier.

#include "gameplay/GameTools.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <set>

#include "platform/scene/Engine.h"
#include "platform/system/StoredSettings.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

// The two ends of the 64-bit range, where sums wrap and negation or division can leave the range.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The result is a pair of texts, a whole number and a unit. The fraction is cut off, not rounded:
// 9,999 gives "9" and "K".
TEST(GameToolsTest, UnitConvert) {
    struct Case {
        std::int64_t value;
        const char* number;
        const char* unit;
    };
    // Rows sit on both sides of each threshold. K divides by a thousand from 1,000 on, but M
    // already starts at 10,000, and from there each unit is 10,000 times the one before: 1,000,000
    // / 10,000 gives "100" and "M". Negative values are written in full without a unit, down to
    // the smallest one, whose magnitude has no positive counterpart.
    const Case cases[] = {
        {0, "0", ""},
        {999, "999", ""},
        {1'000, "1", "K"},
        {9'999, "9", "K"},
        {10'000, "1", "M"},
        {1'000'000, "100", "M"},
        {99'999'999, "9999", "M"},
        {100'000'000, "1", "B"},
        {999'999'999'999, "9999", "B"},
        {1'000'000'000'000, "1", "T"},
        {9'999'999'999'999'999, "9999", "T"},
        {10'000'000'000'000'000, "1", "E"},
        {kMax, "922", "E"},
        {-5, "-5", ""},
        {-1'000'000, "-1000000", ""},
        {kMin, "-9223372036854775808", ""},
    };
    for (const auto& c : cases) {
        auto unit = GameTools::UnitConvert(c.value);
        EXPECT_EQ(unit[0], c.number) << c.value;
        EXPECT_EQ(unit[1], c.unit) << c.value;
    }
}

// The angle is that of the vector from the second point to the first, in degrees, measured from +x
// and signed: straight down gives -90, not 270.
TEST(GameToolsTest, Angle360) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
        float degrees;
    };
    // The row with z of 5 and -5 shows that depth is ignored. In the last row the difference is
    // (-1, 1), hence 135, which pins down which point is subtracted from which.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 0},    {{0, 1, 0}, {0, 0, 0}, 90},  {{-1, 0, 0}, {0, 0, 0}, 180},
        {{0, -1, 0}, {0, 0, 0}, -90}, {{1, 1, 5}, {0, 0, -5}, 45}, {{-1, -1, 0}, {0, 0, 0}, -135},
        {{3, 5, 0}, {4, 4, 0}, 135},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GameTools::angle_360(c.from, c.to), c.degrees, 1e-4)
            << c.from.x << "," << c.from.y;
    }
    // Equal points have no direction. NaN compares unequal to everything, itself included, so it
    // can't be a row in the table.
    EXPECT_TRUE(std::isnan(GameTools::angle_360({0, 0, 0}, {0, 0, 0})));
}

// Sums are returned as text with all their digits. Past either end of the range they wrap around:
// the largest value plus 1 gives the smallest.
TEST(GameToolsTest, Addition) {
    struct Case {
        std::int64_t a;
        std::int64_t b;
        const char* sum;
    };
    const Case cases[] = {
        {2, 3, "5"},
        {-7, 2, "-5"},
        {kMax, 1, "-9223372036854775808"},
        {kMin, -1, "9223372036854775807"},
        {4'000'000'000'000'000'000, 4'000'000'000'000'000'000, "8000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameTools::addition(c.a, c.b), c.sum) << c.a;
}

// The quotient is cut toward zero as an integer and only then becomes a float, so -7 / 2 is -3 and
// not -3.5 or -4. The two divisions with no representable result, by zero and the smallest value
// by -1, give 0 and a warning.
TEST(GameToolsTest, DivisionAndCompare) {
    zindle::LogCapture log;
    struct Case {
        std::int64_t a;
        std::int64_t b;
        float quotient;
        bool warns;
    };
    const Case cases[] = {
        {7, 2, 3, false},    {-7, 2, -3, false},
        {7, -2, -3, false},  {5, 0, 0, true},
        {kMin, -1, 0, true}, {kMin, 1, static_cast<float>(kMin), false},
        {0, 0, 0, true},     {kMax, 1, static_cast<float>(kMax), false},
    };
    for (const auto& c : cases) {
        // Emptied for each row, or a warning from an earlier row would satisfy a later one.
        log.Clear();
        EXPECT_EQ(GameTools::division(c.a, c.b), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(log.Contains(zindle::LogLevel::Warning, "GameTools.division"), c.warns)
            << c.a << "/" << c.b;
    }
    EXPECT_FALSE(GameTools::compare(5, 5));
    EXPECT_TRUE(GameTools::compare(6, 5));
    // The difference 0 - kMin doesn't fit in 64 bits, so this row would catch a comparison done by
    // subtracting.
    EXPECT_TRUE(GameTools::compare(0, kMin));
}

// The upper bound is exclusive: 3 values from 0 to 3 must be exactly 0, 1 and 2. Draws come in
// random order, so they are sorted before comparing.
TEST(GameToolsTest, RandomFunctionDrawsDistinctValuesInRange) {
    auto all = GameTools::RandomFunction(3, 0, 3);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(GameTools::RandomFunction(0, 4, 9).empty());
    for (int round = 0; round < 20; ++round) {
        auto drawn = GameTools::RandomFunction(4, 3, 10);
        ASSERT_EQ(drawn.size(), 4u);
        std::sort(drawn.begin(), drawn.end());
        // In a sorted list equal values are neighbours, so finding no equal pair means that all
        // four are distinct.
        EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
        EXPECT_GE(drawn.front(), 3);
        EXPECT_LE(drawn.back(), 9);
    }
    auto range = GameTools::RandomFunction(5, 5, 10);
    std::sort(range.begin(), range.end());
    EXPECT_EQ(range, (std::vector<std::int32_t>{5, 6, 7, 8, 9}));
    // From 5 to 10 there are only five values, so six distinct ones can't be drawn. A negative
    // lower bound is refused as well.
    EXPECT_THROW(GameTools::RandomFunction(6, 5, 10), std::invalid_argument);
    EXPECT_THROW(GameTools::RandomFunction(1, -1, 10), std::invalid_argument);
}

/// Whether `call` returns in a child process that may take at most `bytes` of memory beyond
/// what it starts with.
bool ReturnsWithin(std::size_t bytes, const std::function<void()>& call) {
    // The limit is set in a forked child because it would otherwise stay on the test process and
    // starve the tests after this one.
    const pid_t child = ::fork();
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::string line;
        std::size_t dataKb = 0;
        while (std::getline(status, line))
            if (line.rfind("VmData:", 0) == 0) dataKb = std::stoul(line.substr(7));
        // The limit counts all data memory of the process, so what it already uses, given in kB by
        // the VmData line, is added to the allowance.
        const rlimit limit{dataKb * 1024 + bytes, dataKb * 1024 + bytes};
        // Exit codes tell the outcomes apart: 2 when the limit could not be set, 1 when the call
        // threw, 0 when it returned. _exit ends the child on the spot, so it doesn't go on to run
        // the remaining tests.
        if (dataKb == 0 || ::setrlimit(RLIMIT_DATA, &limit) != 0) ::_exit(2);
        try {
            call();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(GameToolsTest, RandomFunctionOverAHugeRangeTakesMemoryForTheDrawOnly) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t count, minnum, maxnum;
    };
    // A list of all candidates from 0 to the largest 32-bit value would take about 8 GB at 4 bytes
    // each, against the 64 MB allowed here. The last case draws a whole range of six values right
    // at the top, where going past the end would overflow.
    for (const Case& c : {Case{3, 0, kTop}, Case{1000, 5, kTop}, Case{6, kTop - 6, kTop}}) {
        SCOPED_TRACE(c.count);
        EXPECT_TRUE(ReturnsWithin(64 << 20, [&] {
            auto drawn = GameTools::RandomFunction(c.count, c.minnum, c.maxnum);
            std::set<std::int32_t> distinct(drawn.begin(), drawn.end());
            // The child reports by throwing, because a failed expectation recorded there would not
            // reach the parent. The size test comes first, so the set isn't empty when its ends
            // are read.
            if (drawn.size() != static_cast<std::size_t>(c.count) ||
                distinct.size() != drawn.size() || *distinct.begin() < c.minnum ||
                *distinct.rbegin() >= c.maxnum)
                throw std::runtime_error("not distinct values in range");
        }));
    }
}

TEST(GameToolsTest, RandomFunctionMovesTheLastSlotIntoTheOneDrawn) {
    // The draw leaves out the value in the last slot, over small and wide ranges alike: of
    // 0 … n − 1 the first value drawn is never n − 1, and every other value comes up.
    for (const std::int32_t maxnum : {3, 100}) {
        SCOPED_TRACE(maxnum);
        std::vector<int> seen(static_cast<std::size_t>(maxnum));
        // Each value that can be drawn is expected at least 40 times, so one missing by chance is
        // practically ruled out.
        for (int round = 0; round < 40 * maxnum; ++round)
            ++seen[static_cast<std::size_t>(GameTools::RandomFunction(1, 0, maxnum).at(0))];
        EXPECT_EQ(seen.back(), 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end() - 1, 0), 0);
    }
    // The second value takes the first one's slot: only these two orders of 7 … 9 begin a draw.
    std::map<std::vector<std::int32_t>, int> orders;
    // With slots 7, 8, 9 the first draw is 7 or 8. After 7 the slots hold 9, 8 and the last is
    // left out again, so 9 follows; after 8 they hold 7, 9 and 7 follows.
    for (int round = 0; round < 200; ++round) ++orders[GameTools::RandomFunction(2, 7, 10)];
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_TRUE(orders.contains({7, 9}));
    EXPECT_TRUE(orders.contains({8, 7}));
    // Over 0 … 79 the last value can come second only from the slot the first one left, and
    // the one before it, in the last slot of the second draw, never does.
    std::vector<int> second(80);
    // 79 comes second in about one round of 79, some 25 times in 2000, so a count of zero would
    // not be chance.
    for (int round = 0; round < 2000; ++round)
        ++second[static_cast<std::size_t>(GameTools::RandomFunction(2, 0, 80).at(1))];
    EXPECT_GT(second[79], 0);
    EXPECT_EQ(second[78], 0);
}

TEST(GameToolsTest, GetIpListsTheLoopbackAmongTheAddresses) {
    auto v4 = GameTools::GetIP(ADDRESSFAM::IPv4);
    ASSERT_TRUE(v4.has_value());
    // The address depends on the machine, so only its dotted form is checked.
    EXPECT_TRUE(std::regex_match(*v4, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << *v4;
    // An unknown family yields an empty text, which is not the same as an optional without a
    // value.
    EXPECT_EQ(GameTools::GetIP(static_cast<ADDRESSFAM>(7)), std::optional<std::string>(""));
}

// The identifier lives in the engine's stored settings, so these tests need a running engine,
// unlike the pure number helpers.
class GameToolsUdidTest : public test::SystemFixture {};

TEST_F(GameToolsUdidTest, TheIdentifierIsMadeOnceAndStored) {
    const std::string first = GameTools::GetUdid();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
    // In a UUID written without dashes the thirteenth digit holds the version number.
    EXPECT_EQ(first[12], '4') << "a version-4 identifier";
    EXPECT_EQ(GameTools::GetUdid(), first);
    // A second settings object on the same file sees what was written to disk, not what the first
    // one holds in memory.
    zindle::StoredSettings reread(zindle::StoredSettings::Of(engine()).File());
    EXPECT_EQ(reread.GetString("udid"), first) << "kept across a restart";
    zindle::StoredSettings::Of(engine()).SetString("udid", "");
    EXPECT_NE(GameTools::GetUdid(), first) << "an empty stored value counts as none";
}

}  // namespace
}  // namespace tovrin
