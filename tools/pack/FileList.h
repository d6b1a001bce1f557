#pragma once
// The content list "files.txt": one line per file of the content folder, its path relative to
// the folder ("/" separators), "|", and its MD5 digest as 32 lower-case hexadecimal digits.
// Lines are sorted by path and end with "\n"; the list never names itself.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::pack {

class FileList {
  public:
    /// The list's own file name, at the root of the folder it describes.
    static constexpr std::string_view kFileName = "files.txt";

    struct Line {
        std::string path;
        std::string md5;
    };

    /// MD5 of `bytes` as 32 lower-case hexadecimal digits.
    static std::string Md5Hex(std::string_view bytes);
    /// Lists every file below `root` except the list itself at its root. Throws PackError.
    static FileList FromFolder(const std::filesystem::path& root);

    const std::vector<Line>& Lines() const { return lines_; }
    /// The list file's text.
    std::string Text() const;
    /// Writes the text to `root`/files.txt. Throws PackError.
    void WriteInto(const std::filesystem::path& root) const;

  private:
    std::vector<Line> lines_;
};

}  // namespace tovrin::pack
