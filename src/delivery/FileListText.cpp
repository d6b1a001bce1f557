#include "delivery/FileListText.h"

#include <filesystem>

namespace tovrin {

std::vector<std::string> FileListText::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(current));
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::string FileListText::PathOf(std::string_view line) {
    return std::string(line.substr(0, line.find('|')));
}

bool FileListText::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // The system reads a name only up to a NUL, and control characters make names that differ
    // from what the list shows.
    for (const unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    const std::filesystem::path parsed{std::string(path)};
    if (parsed.is_absolute() || parsed.has_root_name()) return false;
    for (const auto& step : parsed) {
        if (step == "..") return false;
    }
    // A backslash is an ordinary character here but a separator where the list was written;
    // refuse "..\" steps written that way too.
    return std::string_view(path).find("..\\") == std::string_view::npos && !path.ends_with("\\..");
}

}  // namespace tovrin
