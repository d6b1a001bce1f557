/*
 * Fans each log line or failure out to a process-wide list of sinks, and implements the console,
 * capture and tally sinks. Writers copy the list under its lock and call the sinks after releasing
 * it. LogCapture and FailureTally each register a private sink on construction and remove it on
 * destruction; that sink guards its records with its own mutex, and the readers copy them out
 * under it.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace zindle {

namespace {

struct SinkList {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
};

// Built on first use, so code that logs during static initialisation finds a constructed list.
SinkList& Sinks() {
    static SinkList list;
    return list;
}

// Written to outside the lock, so that a sink may log or remove itself.
std::vector<std::shared_ptr<LogSink>> CurrentSinks() {
    std::lock_guard lock(Sinks().mutex);
    return Sinks().sinks;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // The copied list shares ownership, so a sink removed meanwhile by another thread stays alive
    // through this loop and may still receive this line.
    for (auto& sink : CurrentSinks()) sink->Write(level, text);
}

void Log::Failure(const LogFailure& failure) {
    for (auto& sink : CurrentSinks()) sink->WriteFailure(failure);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(Sinks().mutex);
    // Duplicates are kept: a sink added twice gets each line twice, until RemoveSink drops both
    // entries.
    Sinks().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(Sinks().mutex);
    auto& sinks = Sinks().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    if (level < threshold_) return;
    // Relies on the order of LogLevel: Debug and Line go to stdout, Warning and Error to stderr.
    std::FILE* out = level <= LogLevel::Line ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// Leaves WriteFailure at its default, so a failure is recorded as an ordinary Error entry holding
// its line.
class LogCapture::Sink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override {
        std::lock_guard lock(mutex);
        entries.push_back({level, std::string(text)});
    }
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    Log::AddSink(sink_);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    // The entries are copied while locked, so callers can search them as other threads go on
    // logging.
    std::lock_guard lock(sink_->mutex);
    return sink_->entries;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (auto& entry : Entries()) texts.push_back(entry.text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    auto entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.level == level && entry.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(std::string_view fragment) const {
    auto entries = Entries();
    // Counts lines, not occurrences: a line "a a" adds one for the fragment "a". An empty fragment
    // matches every line.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->entries.clear();
}

class FailureTally::Sink : public LogSink {
  public:
    // Plain lines are dropped even at Error level; only those sent through Log::Failure count.
    void Write(LogLevel, std::string_view) override {}
    void WriteFailure(const LogFailure& failure) override {
        std::lock_guard lock(mutex);
        ++count;
        // The failure holds views that may end with the logging call, so the text is copied into
        // owned strings.
        latest = Failure{std::string(failure.line), std::string(failure.message),
                         std::string(failure.traceback)};
    }
    mutable std::mutex mutex;
    int count = 0;
    std::optional<Failure> latest;
};

FailureTally::FailureTally() : sink_(std::make_shared<Sink>()) {
    Log::AddSink(sink_);
}

FailureTally::~FailureTally() {
    Log::RemoveSink(sink_);
}

int FailureTally::Count() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->count;
}

std::optional<FailureTally::Failure> FailureTally::Latest() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->latest;
}

}  // namespace zindle
