#pragma once
// File-system helpers of the content builder. Every listing is sorted by relative path, so the
// builder's output never depends on the order the file system returns entries in. Failures are
// PackErrors naming the path.

#include <filesystem>
#include <string>
#include <vector>

namespace tovrin::pack {

/// The content of a folder, as paths relative to it with "/" separators, each list sorted.
struct FolderListing {
    std::vector<std::string> files;    ///< regular files (symbolic links to files included)
    std::vector<std::string> folders;  ///< every subfolder, also empty ones
    std::vector<std::string> others;   ///< anything else: broken links, sockets, devices
};

class FileTree {
  public:
    /// Lists `root` recursively, following links to folders. Throws PackError when it cannot.
    static FolderListing List(const std::filesystem::path& root);
    /// The whole file. `shown` names it in the error message.
    static std::string Read(const std::filesystem::path& path, const std::string& shown);
    /// Creates or replaces the file with `bytes`, creating its parent folders.
    static void Write(const std::filesystem::path& path, const std::string& bytes);
    /// Copies one file byte for byte, replacing the target and creating its parent folders.
    static void Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Removes the folder with everything in it; nothing happens when it does not exist.
    static void Clear(const std::filesystem::path& folder);
    static void CreateFolder(const std::filesystem::path& folder);
    /// The absolute path with links resolved as far as the path exists, without a trailing "/"
    /// (which would leave an empty last element and spoil comparisons by element).
    static std::filesystem::path Resolved(const std::filesystem::path& path);
};

}  // namespace tovrin::pack
