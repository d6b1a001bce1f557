#pragma once
// Module base: leaf helpers every module uses (log, safe calls, hashes and digests, colours,
// rectangles, rays, clocks, time, random numbers, async operations, services, the hand-over
// queue). Uses nothing of the engine.
//
// Log lines at three levels with pluggable sinks. Lines carry no prefix of their own: each caller
// writes its text exactly, and a sink decides how to show it. Safe to call from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zindle {

enum class LogLevel { Line, Warning, Error };

/// Receives every log line. Write may be called from any thread, one line at a time.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// The process's log: the one output channel every subsystem writes to.
class Log {
  public:
    static void Line(std::string_view text) { Write(LogLevel::Line, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
};

/// Prints each line's text unchanged: lines to standard output, warnings and errors to standard
/// error.
class ConsoleLogSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override;
};

/// Records lines while it is alive; tests read them back.
class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    /// The texts of every line, in order, of any level.
    std::vector<std::string> Texts() const;
    /// Whether some line of the level (any level when omitted) contains the fragment.
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// How many lines contain the fragment.
    int Count(std::string_view fragment) const;
    void Clear();

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace zindle
