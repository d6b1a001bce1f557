/*
 * Exercises two listeners of the log, LogCapture and FailureTally, by writing lines and reading
 * back what was kept. A listener hears what is logged during its lifetime, so it is created ahead
 * of the lines under test. A failure reaches both: the capture records its line as an error, while
 * the tally counts it and keeps its message and traceback. SafeCall feeds the same path by turning
 * an exception from a callback into a failure.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/SafeCall.h"
#include "platform/base/TracedError.h"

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
        EXPECT_FALSE(capture.Contains(LogLevel::Line, "w"));
    }
    // Created after the first capture is gone, so it must not hold that capture's three lines.
    LogCapture later;
    EXPECT_TRUE(later.Entries().empty());
}

TEST(LogTest, FailuresAreErrorLinesThatOnlyTheTallyCounts) {
    LogCapture capture;
    FailureTally tally;
    Log::Error("a bundle is missing");
    Log::Debug("chatter");
    EXPECT_EQ(tally.Count(), 0);
    EXPECT_FALSE(tally.Latest());

    Log::Failure({"Exception in Stage.Update: first", "first", ""});
    Log::Failure({"Exception in Stage.Update: second", "second", "stack traceback:\n\tStage:3"});
    EXPECT_EQ(tally.Count(), 2);
    ASSERT_TRUE(tally.Latest());
    EXPECT_EQ(tally.Latest()->line, "Exception in Stage.Update: second");
    EXPECT_EQ(tally.Latest()->message, "second");
    EXPECT_EQ(tally.Latest()->traceback, "stack traceback:\n\tStage:3");
    // Other sinks see a failure as its line at error level.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in Stage.Update: first"));
    EXPECT_TRUE(capture.Contains(LogLevel::Debug, "chatter"));
}

TEST(LogTest, CallbackExceptionsAreFailuresWithTheScriptStackWhenTheyCarryOne) {
    FailureTally tally;
    // SafeCall does not let the exception out; the failure's line is "Exception in ", the
    // callback's name and the exception's text.
    SafeCall(nullptr, "Update",
             [] { throw TracedError("Stage:3: boom", "stack traceback:\n\tStage:3"); });
    ASSERT_EQ(tally.Count(), 1);
    EXPECT_EQ(tally.Latest()->line, "Exception in Update: Stage:3: boom");
    EXPECT_EQ(tally.Latest()->message, "Stage:3: boom");
    EXPECT_EQ(tally.Latest()->traceback, "stack traceback:\n\tStage:3");

    // A standard exception carries no script stack, so the traceback must be empty and not the one
    // left by the previous failure.
    SafeCall(nullptr, "Start", [] { throw std::out_of_range("index 7"); });
    EXPECT_EQ(tally.Count(), 2);
    EXPECT_EQ(tally.Latest()->message, "index 7");
    EXPECT_EQ(tally.Latest()->traceback, "");
}

}  // namespace zindle
