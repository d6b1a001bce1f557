#pragma once
// What a pack run leaves behind: the files of a folder and the entries of a bundle.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pack/FileTree.h"
#include "platform/resource/BundleArchive.h"

namespace tovrin::test {

/// Every file below `root` with its bytes, keyed by relative path.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const std::string& file : pack::FileTree::List(root).files)
        files[file] = pack::FileTree::Read(root / file, file);
    return files;
}

/// The entry names of a bundle, or the one reason it cannot be opened.
inline std::vector<std::string> EntriesOf(const std::filesystem::path& bundle) {
    std::string error;
    auto archive = zindle::BundleArchive::OpenFile(bundle, &error);
    return archive ? archive->EntryNames() : std::vector<std::string>{error};
}

}  // namespace tovrin::test
