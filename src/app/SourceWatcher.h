#pragma once
// Notices changes to the files of a content source tree by looking at it now and then: each look
// compares every file's size and modification time with the last look. A change is reported
// once the tree has stayed the same for one look, so an editor's save in several writes packs
// once.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tovrin::app {

class SourceWatcher {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    /// How long between two looks at the tree.
    static constexpr std::chrono::milliseconds kLookInterval{100};

    /// Takes the tree as it is now as the unchanged state.
    explicit SourceWatcher(std::filesystem::path root);

    /// Looks at the tree when kLookInterval has passed since the last look. Returns the files
    /// (relative to the root, "/" separators, sorted) added, removed or changed since the last
    /// report, once they have stayed unchanged for one look; empty otherwise.
    std::vector<std::string> Poll(TimePoint now);

  private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool operator==(const Stamp&) const = default;
    };
    using Snapshot = std::map<std::string, Stamp>;

    Snapshot Look() const;
    static void AddDifferences(const Snapshot& before, const Snapshot& after,
                               std::vector<std::string>& changed);

    std::filesystem::path root_;
    Snapshot seen_;
    std::vector<std::string> pending_;
    TimePoint lastLook_{};
};

}  // namespace tovrin::app
