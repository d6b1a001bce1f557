/*
 * Finds changed files by comparing snapshots of the tree, keyed by relative path. Poll takes a new
 * snapshot and, when it differs from the last one, adds the differing paths to a pending list and
 * reports nothing. The first look that finds no further difference hands over that list and
 * empties it.
 */
#include "app/SourceWatcher.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace tovrin::app {

// Look() reads root_, so root_ must stay declared before seen_.
SourceWatcher::SourceWatcher(fs::path root) : root_(std::move(root)), seen_(Look()) {}

std::vector<std::string> SourceWatcher::Poll(TimePoint now) {
    if (now - lastLook_ < kLookInterval) return {};
    lastLook_ = now;
    Snapshot current = Look();
    if (current != seen_) {
        AddDifferences(seen_, current, pending_);
        seen_ = std::move(current);
        return {};  // still being written, maybe: wait for a quiet look
    }
    std::vector<std::string> changed;
    // The swap empties pending_, so a change is reported once. A file that differed in two
    // successive looks is in the list twice, hence the sort and unique.
    changed.swap(pending_);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

SourceWatcher::Snapshot SourceWatcher::Look() const {
    Snapshot snapshot;
    std::error_code failed;
    // Links to folders are followed, as the content builder follows them.
    fs::recursive_directory_iterator it(root_,
                                        fs::directory_options::follow_directory_symlink |
                                            fs::directory_options::skip_permission_denied,
                                        failed);
    for (; !failed && it != fs::recursive_directory_iterator(); it.increment(failed)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        Stamp stamp{it->file_size(ignored), it->last_write_time(ignored)};
        snapshot.emplace(fs::relative(it->path(), root_, ignored).generic_string(), stamp);
    }
    return snapshot;
}

void SourceWatcher::AddDifferences(const Snapshot& before, const Snapshot& after,
                                   std::vector<std::string>& changed) {
    for (const auto& [path, stamp] : after) {
        auto old = before.find(path);
        if (old == before.end() || old->second != stamp) changed.push_back(path);
    }
    // The first loop cannot see removed files, because they are missing from `after`.
    for (const auto& [path, stamp] : before) {
        if (!after.contains(path)) changed.push_back(path);
    }
}

}  // namespace tovrin::app
