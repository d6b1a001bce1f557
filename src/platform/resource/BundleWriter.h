#pragma once
// Builds a bundle (a zip archive) whose bytes depend only on the entries given: every entry has
// the same fixed modification time, is deflated at one fixed level and carries no extra fields,
// so packing the same content twice gives byte-identical files.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zindle {

class BundleWriter {
  public:
    /// Every entry's modification time: 2000-01-01 00:00:00, in the archive's local-time format.
    static constexpr unsigned kDosTime = 0;
    static constexpr unsigned kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;

    /// Appends an entry; the archive stores entries in the order they were added, so callers
    /// that want a stable layout sort first. Throws std::invalid_argument on an empty name or a
    /// name already added.
    void AddEntry(std::string name, std::string bytes);
    std::size_t EntryCount() const { return entries_.size(); }

    /// The finished archive. Throws std::runtime_error if the archive cannot be built.
    std::string ToBytes() const;
    /// Writes the archive to `path`, replacing any file there; a failed write leaves no partial
    /// file at `path`. Throws std::runtime_error naming the path on failure.
    void WriteTo(const std::filesystem::path& path) const;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::set<std::string> names_;
};

}  // namespace zindle
