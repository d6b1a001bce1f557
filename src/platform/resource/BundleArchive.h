#pragma once
// The bundle container: a zip archive read from a file or from bytes in memory. Opening checks
// the archive's structure, so a truncated, corrupt or foreign input is refused at once. Failures
// come back as an absent result with an error text; nothing here writes to the log, callers decide
// whether a failure is worth a line.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace zindle {

/// A read-only open bundle. Not thread-safe: use one archive from one thread at a time.
class BundleArchive {
  public:
    /// Opens the archive at `path`; the file stays open until Close or destruction. Returns nullptr
    /// and sets `*error` (when given) if the file is missing, unreadable or not a valid archive.
    static std::unique_ptr<BundleArchive> OpenFile(const std::filesystem::path& path,
                                                   std::string* error = nullptr);
    /// Opens an archive held in `bytes`; the archive keeps its own copy. Returns nullptr and sets
    /// `*error` (when given) if the bytes are not a valid archive.
    static std::unique_ptr<BundleArchive> OpenMemory(std::string bytes,
                                                     std::string* error = nullptr);

    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    /// Every entry name, in the order the archive stores them. Empty once closed.
    std::vector<std::string> EntryNames() const;
    /// Whether an entry of exactly this name (case-sensitive, full path) exists. False once closed.
    bool HasEntry(std::string_view name) const;
    /// The entry's uncompressed bytes, checked against its stored checksum. Absent, with `*error`
    /// set when given, if there is no such entry, the archive is closed or the data is damaged.
    std::optional<std::string> ReadEntry(std::string_view name, std::string* error = nullptr) const;

    /// Releases the archive and its file or bytes. Safe to call more than once.
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

  private:
    BundleArchive() = default;

    zip* archive_ = nullptr;
    // Backing store of an archive opened from memory; libzip reads it in place.
    std::string bytes_;
};

}  // namespace zindle
