#pragma once
// Reading the list file "files.txt": one line per file, "path|md5" (fields after a second "|"
// are ignored). Shared by the extraction and the update.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

struct FileListText {
    /// The lines as the standard line reader gives them: "\n", "\r\n" or "\r" end a line, and a
    /// final line end does not start another line.
    static std::vector<std::string> SplitLines(std::string_view text);
    /// The path field of a line (the text before the first "|").
    static std::string PathOf(std::string_view line);
    /// Whether a listed path stays inside the folder it is relative to: not empty, not absolute,
    /// no ".." step, no NUL or other control character. A path that fails must never be read or
    /// written.
    static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace tovrin
