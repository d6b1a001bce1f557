/*
 * Keeps packed copies of a source tree in a cache folder of its own, named by what they contain.
 * Pack builds into a staging folder, takes a digest of the result, and then moves the folder to
 * the name the digest gives or drops it when that name exists. Older packs go last, so a failure
 * on the way leaves them in place.
 */
#include "app/SourceCache.h"

#include <cstdlib>

#include "pack/FileList.h"
#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "pack/Packer.h"

namespace fs = std::filesystem;

namespace tovrin::app {
namespace {

constexpr const char* kPackedPrefix = "packed-";
// Enough of a digest to tell packs apart in a folder name.
constexpr std::size_t kShownDigest = 16;

// "<folder name>-<digest of its full path>": readable, and unique per tree.
std::string FolderNameFor(const fs::path& source) {
    // A tree at /work/my game gives "my_game-" and 16 digits of the digest. Two trees with the
    // same folder name still differ, as the digest covers the full path.
    std::string name;
    for (char c : source.filename().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        name.push_back(plain ? c : '_');
    }
    return name + "-" + pack::FileList::Md5Hex(source.string()).substr(0, kShownDigest);
}

}  // namespace

// folder_ is computed from source_, so source_ must stay declared first in the class.
SourceCache::SourceCache(fs::path root, fs::path source)
    : source_(pack::FileTree::Resolved(source)),
      folder_(std::move(root) / "sources" / FolderNameFor(source_)) {}

fs::path SourceCache::DefaultRoot() {
    // A relative or empty value is ignored, and the HOME path is used.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return fs::path(cache) / "Tovrin";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : ".") / ".cache" / "Tovrin";
}

fs::path SourceCache::Pack(std::ostream& notes, const fs::path& keep) {
    const fs::path staging = folder_ / "packing";
    // Clears what an interrupted pack may have left, which would otherwise count in the digest.
    pack::FileTree::Clear(staging);
    pack::Packer::Standard(source_, staging, notes).Run();
    // Every packed file with its digest, so that two packs share a name only when equal.
    const std::string digest = pack::FileList::Md5Hex(pack::FileList::FromFolder(staging).Text());
    const fs::path packed = folder_ / (kPackedPrefix + digest.substr(0, kShownDigest));
    std::error_code failed;
    if (fs::is_directory(packed, failed)) {
        pack::FileTree::Clear(staging);
    } else {
        fs::rename(staging, packed, failed);
        if (failed) {
            throw pack::PackError("cannot move " + staging.string() + " to " + packed.string() +
                                  ": " + failed.message());
        }
    }
    RemoveOtherPacks(packed, keep);
    return packed;
}

void SourceCache::RemoveOtherPacks(const fs::path& packed, const fs::path& keep) const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder_, ignored)) {
        const fs::path& path = entry.path();
        if (!path.filename().string().starts_with(kPackedPrefix)) continue;
        // Both paths must be built from folder_ as the entries are, since they are compared as
        // written.
        if (path == packed || path == keep) continue;
        fs::remove_all(path, ignored);
    }
}

}  // namespace tovrin::app
