/*
 * Keeps the settings in a map in memory and mirrors that map to a JSON file. The constructor loads
 * the file once; after that the getters read only the map, while a change rewrites the whole file
 * before the mutex is released. The new content goes to a temporary file that is then renamed into
 * place. When a write fails, the map stays ahead of the file and a flag remembers it, so that Save
 * can try again.
 */
#include "platform/system/StoredSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/base/BoundedJson.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/QuotedPath.h"

namespace zindle {

namespace {

using nlohmann::json;

/// The text with every invalid UTF-8 sequence replaced, as the JSON writer would; the file and
/// memory must agree, so values are cleaned before they are stored.
std::string CleanUtf8(std::string_view text, bool& changed) {
    // Dumping replaces the invalid bytes but also adds quotes and escapes; parsing the result
    // takes those off again. A lone byte 0xFF comes back as the three bytes of U+FFFD.
    std::string cleaned =
        json::parse(json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace))
            .get<std::string>();
    changed = cleaned != text;
    return cleaned;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data. If 6 of 10 bytes are accepted, the next call
        // starts at offset 6 with 4 left. On failure errno is left as it is for the caller's
        // message.
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Appends to `text` and judges success by `problem` still being empty, so the caller must pass
// both in empty. After a failure `text` may hold the part read so far.
bool ReadWholeFile(const std::filesystem::path& file, std::string& text, std::string& problem) {
    // Non-blocking, so that a FIFO or device in the file's place cannot hold the start up.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The check is made on the open descriptor, not the path, so it concerns the very file that is
    // read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        ::close(fd);
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = std::strerror(errno);
        // Zero is the end of the file and a negative count an error noted above; both leave the
        // loop so that the descriptor gets closed.
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return problem.empty();
}

/// Makes a finished rename durable; a failure here only weakens durability, so it is ignored.
void SyncFolder(const std::filesystem::path& folder) {
    // A rename changes the folder's entries, so it is the folder, not the file, that has to be
    // flushed.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// Writes `bytes` to a temporary file beside `file` and renames it over `file`, so readers see
/// the old content or the new, whole. Returns an empty text on success, else the problem.
std::string ReplaceFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which names no folder that could be created or
    // opened.
    if (folder.empty()) folder = ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create folder " + QuotedPath(folder) + ": " + error.message();

    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // mkstemp overwrites the X's in place, so from then on `pattern` holds the real name that the
    // rename and the unlink need.
    std::string pattern = (folder / (file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return std::string("cannot create a temporary file: ") + std::strerror(errno);

    std::string problem;
    if (!WriteAll(fd, bytes)) problem = std::string("write failed: ") + std::strerror(errno);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on a file with incomplete content.
    if (problem.empty() && ::fsync(fd) != 0)
        problem = std::string("flush failed: ") + std::strerror(errno);
    // The descriptor is closed even after an earlier failure, but the first problem is the one
    // reported.
    if (::close(fd) != 0 && problem.empty())
        problem = std::string("close failed: ") + std::strerror(errno);
    // Reached with no problem only when every byte was written, flushed and closed, so a failure
    // before this point leaves the old file untouched.
    if (problem.empty() && std::rename(pattern.c_str(), file.c_str()) != 0)
        problem = std::string("rename failed: ") + std::strerror(errno);
    if (!problem.empty()) {
        ::unlink(pattern.c_str());
        return problem;
    }
    SyncFolder(folder);
    return {};
}

}  // namespace

StoredSettings& StoredSettings::Install(Engine& engine, std::unique_ptr<StoredSettings> settings) {
    if (!settings) throw std::invalid_argument("StoredSettings::Install: no settings given");
    engine.SetService(std::move(settings));
    // `settings` was moved from above, so the reference has to come from the engine.
    return engine.Service<StoredSettings>();
}

StoredSettings& StoredSettings::Of(const Engine& engine) {
    if (!engine.HasService<StoredSettings>())
        throw std::logic_error("the engine has no StoredSettings; set them first");
    return engine.Service<StoredSettings>();
}

bool StoredSettings::HasOn(const Engine& engine) {
    return engine.HasService<StoredSettings>();
}

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void StoredSettings::Load() {
    std::error_code error;
    // Only a file known to be absent ends the load silently. If the check itself fails, the read
    // below is tried and its failure is logged.
    if (!std::filesystem::exists(file_, error) && !error) return;

    std::string text, problem;
    if (!ReadWholeFile(file_, text, problem)) {
        Log::Error("Stored settings file " + QuotedPath(file_) + " cannot be read: " + problem +
                   "; starting with no settings");
        return;
    }

    bool tooDeep = false;
    json document = ParseBoundedJson<json>(text, &tooDeep);
    if (tooDeep)
        problem = "it nests arrays and objects deeper than " + std::to_string(kMaxJsonNesting) +
                  " levels";
    else if (document.is_discarded())
        problem = "it is not valid JSON";
    else if (!document.is_object())
        problem = "its top level is not an object";
    if (!problem.empty()) {
        // Kept beside the new file: it may still hold readable keys.
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        // Whether or not the move succeeds, loading ends with an empty map; `error` only decides
        // what the log says.
        std::filesystem::rename(file_, aside, error);
        Log::Error("Stored settings file " + QuotedPath(file_) + " is corrupt: " + problem +
                   (error ? "; it cannot be moved aside (" + error.message() + ")"
                          : "; it was moved to " + QuotedPath(aside)) +
                   "; starting with no settings");
        return;
    }

    for (auto& [key, value] : document.items()) {
        // Unsigned numbers are compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // value would turn into -1 and pass as an int. An integer that does not fit an int, such
        // as 3000000000, is kept as JSON text instead of being cut down.
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number_integer() &&
                   (value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<int>::max())) {
            values_[key] = value.get<int>();
        } else {
            values_[key] = Kept{value.dump()};
        }
    }
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    // Nothing is converted between kinds: a stored text "5" gives the default here.
    if (found == values_.end() || !std::holds_alternative<int>(found->second)) return defaultValue;
    return std::get<int>(found->second);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Store(key, value);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<std::string>(found->second))
        return std::string(defaultValue);
    // The copy is made while the lock is held, so a later change by another thread cannot affect
    // it.
    return std::get<std::string>(found->second);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    bool changed = false;
    std::string cleaned = CleanUtf8(value, changed);
    if (changed)
        Log::Warning("Stored setting \"" + std::string(key) +
                     "\": the text is not valid UTF-8; invalid bytes were replaced");
    Store(key, std::move(cleaned));
}

bool StoredSettings::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    return found != values_.end() && !std::holds_alternative<Kept>(found->second);
}

void StoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // This also finds entries of the Kept kind, so a key that HasKey reports as absent can still
    // be removed, and the file is then rewritten.
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    WriteLocked();
}

void StoredSettings::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    WriteLocked();
}

bool StoredSettings::Save() {
    std::lock_guard lock(mutex_);
    // While the file matches the map the write is skipped and the answer is true.
    return !unsaved_ || WriteLocked();
}

void StoredSettings::Store(std::string_view key, Value value) {
    bool changed = false;
    std::string cleanKey = CleanUtf8(key, changed);
    if (changed)
        Log::Warning("Stored setting key \"" + cleanKey +
                     "\" is not valid UTF-8; invalid bytes were replaced");
    std::lock_guard lock(mutex_);
    // Replaces whatever the key held, including a value of another kind.
    values_.insert_or_assign(std::move(cleanKey), std::move(value));
    // The result can be dropped here because a failure is logged and remembered in `unsaved_`.
    WriteLocked();
}

bool StoredSettings::WriteLocked() {
    // Starting from an explicit object matters when there are no settings: a default JSON value
    // would be written as null, which Load rejects since its top level is not an object.
    json document = json::object();
    for (const auto& entry : values_) {
        json& slot = document[entry.first];
        if (const auto* number = std::get_if<int>(&entry.second)) {
            slot = *number;
        } else if (const auto* text = std::get_if<std::string>(&entry.second)) {
            slot = *text;
        } else {
            // The text is parsed back into a value. Assigned directly, a kept list [1,2] would be
            // written as the string "[1,2]" and load as a text next time.
            slot = json::parse(std::get<Kept>(entry.second).json);
        }
    }
    // With its default error handling dump throws on invalid UTF-8, which is why keys and texts
    // are cleaned before they enter the map.
    std::string problem = ReplaceFileAtomically(file_, document.dump(2) + "\n");
    unsaved_ = !problem.empty();
    if (unsaved_)
        Log::Error("Stored settings could not be written to " + QuotedPath(file_) + ": " + problem);
    return !unsaved_;
}

}  // namespace zindle
