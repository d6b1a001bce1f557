#pragma once
// Deployment settings: the addresses, keys and ids that differ between deployments, read from
// "config/deployment.json" in the application data path so that none is compiled in.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zindle {

/// A deployment file that exists but cannot be used; the message names the file and the problem.
class DeploymentSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A flat JSON object of texts and numbers (booleans are tolerated). Some values are secrets, so
/// nothing here ever writes a value to the log. Read-only after loading; safe to share.
class DeploymentSettings {
  public:
    /// No settings at all.
    DeploymentSettings() = default;

    /// Reads `appDataPath`/config/deployment.json. A missing file gives empty settings. Throws
    /// DeploymentSettingsError when the file cannot be read, is not JSON, its top level is not an
    /// object, or a value is an array, an object or null.
    static DeploymentSettings Load(const std::filesystem::path& appDataPath);

    /// The path relative to the application data path.
    static constexpr std::string_view RelativePath = "config/deployment.json";

    /// A text value as it is; a number or boolean as its JSON text; `defaultValue` when absent.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// An integer value, or a text that is wholly a decimal integer; `defaultValue` otherwise
    /// (absent, fractional, out of range or not numeric).
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const;
    bool Has(std::string_view key) const;

    /// A log-safe summary: the file and its keys in file order, never the values.
    std::string Describe() const;

    /// The file the settings came from (empty for default-constructed settings).
    const std::filesystem::path& File() const { return file_; }

  private:
    const nlohmann::ordered_json* Find(std::string_view key) const;

    std::filesystem::path file_;
    bool fileFound_ = false;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace zindle
