/*
 * Checks that a LogCapture keeps lines in order with their level, and that a later one starts
 * empty.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

namespace zindle {

TEST(LogTest, CaptureSeesLinesOfEveryLevelUnchangedWhileAlive) {
    {
        LogCapture capture;
        Log::Line("正在解包文件:>a");
        Log::Warning("w");
        Log::Error("e");
        auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].text, "正在解包文件:>a");
        EXPECT_EQ(entries[1].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "e"));
        // "w" was logged, but as a warning: Contains needs both level and text to match.
        EXPECT_FALSE(capture.Contains(LogLevel::Line, "w"));
    }
    LogCapture later;
    EXPECT_TRUE(later.Entries().empty());
}

}  // namespace zindle
