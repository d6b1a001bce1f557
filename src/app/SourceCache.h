#pragma once
// A content source tree run as it is: packed into a cache folder named by the packed content's
// digest, with a persistent data path of its own beside its packs, so that its data folder and
// settings never mix with another game's.

#include <filesystem>
#include <ostream>

namespace tovrin::app {

class SourceCache {
  public:
    /// `root` holds the caches of every source tree; `source` is the tree run.
    SourceCache(std::filesystem::path root, std::filesystem::path source);

    /// $XDG_CACHE_HOME/Tovrin, else ~/.cache/Tovrin.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& Source() const { return source_; }
    /// The persistent data path of this tree's runs (its data folder and stored settings).
    std::filesystem::path PersistentData() const { return folder_ / "data"; }

    /// Packs the tree and returns the packed content folder, "packed-" and the digest of what
    /// was packed: content that packs the same as before reuses its folder. Every other pack of
    /// this tree is removed, except `keep` (the one a running game still reads). The builder's
    /// notes go to `notes`. Throws pack::PackError, leaving the packs there were.
    std::filesystem::path Pack(std::ostream& notes, const std::filesystem::path& keep = {});

  private:
    void RemoveOtherPacks(const std::filesystem::path& packed,
                          const std::filesystem::path& keep) const;

    std::filesystem::path source_;
    std::filesystem::path folder_;  // this tree's part of the cache
};

}  // namespace tovrin::app
