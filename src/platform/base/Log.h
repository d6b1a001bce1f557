#pragma once
// Module base: leaf helpers every module uses (log, safe calls, hashes and digests, colours,
// rectangles, rays, clocks, time, random numbers, async operations, services, the hand-over
// queue). Uses nothing of the engine.
//
// Log lines at four levels with pluggable sinks. Lines carry no prefix of their own: each caller
// writes its text exactly, and a sink decides how to show it. Safe to call from any thread.
//
// A failure (a script error or a native exception that the engine caught and logged) is an error
// line that carries its parts, so that sinks can count failures apart from lines that merely
// report a problem.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zindle {

/// Least severe first: a sink that shows a level shows every level after it.
enum class LogLevel { Debug, Line, Warning, Error };

/// A script error or a native exception that escaped the code the engine called.
struct LogFailure {
    /// The line logged for it, at error level ("Exception in Stage.Update on \"Stage\": ...").
    std::string_view line;
    /// The error's own text ("Logic/Stage:12: attempt to call a nil value (field 'Go')").
    std::string_view message;
    /// The script call stack where it was raised ("stack traceback:\n..."), when known.
    std::string_view traceback;
};

/// Receives every log line. Write may be called from any thread, one line at a time.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
    /// A failure; by default its line at error level.
    virtual void WriteFailure(const LogFailure& failure) { Write(LogLevel::Error, failure.line); }
};

/// The process's log: the one output channel every subsystem writes to.
class Log {
  public:
    /// Detail a run shows only when asked (per-object and per-event chatter).
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Line(std::string_view text) { Write(LogLevel::Line, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    static void Failure(const LogFailure& failure);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
};

/// Prints each line's text unchanged: debug lines and lines to standard output, warnings and
/// errors to standard error. Lines below `threshold` are left out.
class ConsoleLogSink : public LogSink {
  public:
    explicit ConsoleLogSink(LogLevel threshold = LogLevel::Line) : threshold_(threshold) {}
    void Write(LogLevel level, std::string_view text) override;

  private:
    LogLevel threshold_;
};

/// Counts the failures logged while it is alive and keeps the latest; ignores other lines.
class FailureTally {
  public:
    struct Failure {
        std::string line;
        std::string message;
        std::string traceback;
    };
    FailureTally();
    ~FailureTally();
    FailureTally(const FailureTally&) = delete;
    FailureTally& operator=(const FailureTally&) = delete;

    int Count() const;
    std::optional<Failure> Latest() const;

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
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
