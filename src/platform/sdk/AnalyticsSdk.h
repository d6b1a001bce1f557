#pragma once
// The hosted analytics SDK layer: named events with named parameters. The desktop build keeps
// them in a file of its own, one JSON line per event; the fake keeps them in memory for tests.

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zindle::sdk {

/// An engine service (Engine::Service<AnalyticsSdk>()).
class AnalyticsSdk {
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    virtual ~AnalyticsSdk() = default;
    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
};

/// Appends {"event": name, "params": {name: value, ...}} as one line to a file.
class FileAnalyticsSdk : public AnalyticsSdk {
  public:
    /// The file's name in the persistent data path.
    static constexpr const char* FileName = "analytics-events.jsonl";

    explicit FileAnalyticsSdk(std::filesystem::path file) : file_(std::move(file)) {}
    /// A line that cannot be written is logged as an error and dropped.
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
};

class FakeAnalyticsSdk : public AnalyticsSdk {
  public:
    struct Event {
        std::string name;
        Parameters parameters;
    };
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<Event> events;
};

}  // namespace zindle::sdk
