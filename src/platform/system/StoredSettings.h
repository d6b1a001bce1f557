#pragma once
// Stored settings: small named integers and texts that outlive the process, kept in one JSON file.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace zindle {

class Engine;

/// Named integers and texts kept in one JSON file (an object of numbers and strings).
///
/// Every change is written to the file at once, atomically: a crash leaves either the old file or
/// the new one, never a half-written one. A key holds either an integer or a text, whichever was
/// set last; reading it as the other kind gives the default. A value of any other kind in the file
/// (a fraction, a list, ...) reads as absent but is kept and written back as it was. Problems
/// never throw: a file that is not a regular file or cannot be read is logged as an error and read
/// as empty; a corrupt file is moved aside to the same name with ".corrupt" appended (logged with
/// where it went) and read as empty; a failed write is logged as an error while the value stays
/// set in memory. Safe to call from any thread.
class StoredSettings {
  public:
    /// Reads the file at `file` if it exists. Its folder is created on the first write.
    explicit StoredSettings(std::filesystem::path file);

    /// Hands `settings` to `engine` (an engine service), replacing any it had; returns them.
    static StoredSettings& Install(Engine& engine, std::unique_ptr<StoredSettings> settings);
    /// The settings of `engine`; throws std::logic_error when the host handed none over.
    static StoredSettings& Of(const Engine& engine);
    static bool HasOn(const Engine& engine);

    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// The integer stored under `key`; `defaultValue` when the key is absent or holds a text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);

    /// The text stored under `key`; `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    /// Whether `key` holds a value of either kind.
    bool HasKey(std::string_view key) const;
    /// Removes `key`; writes the file only when the key was present.
    void DeleteKey(std::string_view key);
    /// Removes every key and writes the (now empty) file.
    void DeleteAll();

    /// Writes the file again if an earlier write failed; every successful change is already on
    /// disk, so otherwise this does nothing. Returns whether the file now holds every change.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

  private:
    /// A value of a kind the settings do not use, as its JSON text.
    struct Kept {
        std::string json;
    };
    using Value = std::variant<int, std::string, Kept>;

    void Load();
    void Store(std::string_view key, Value value);
    /// Writes the current values; the caller holds the lock.
    bool WriteLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    bool unsaved_ = false;
};

}  // namespace zindle
