#include "platform/net/WebAddress.h"

#include <cctype>
#include <string>

namespace zindle {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

/// The path part of a file address, after "file://". Addresses are often built by gluing
/// "file:///" to a path that already starts with "/", so extra slashes must not turn the path
/// into a network share or a relative path.
std::string FilePath(std::string_view rest) {
    if (StartsWithNoCase(rest, "localhost/"))
        rest.remove_prefix(std::string_view("localhost").size());
    if (rest.empty() || rest.front() != '/') return std::string(rest);
    std::size_t firstNonSlash = rest.find_first_not_of('/');
    if (firstNonSlash == std::string_view::npos) return "/";
    return "/" + std::string(rest.substr(firstNonSlash));
}

}  // namespace

std::optional<std::filesystem::path> LocalPathOfAddress(std::string_view address) {
    constexpr std::string_view kFile = "file://";
    constexpr std::string_view kJar = "jar:file://";
    if (StartsWithNoCase(address, kJar)) {
        std::string_view rest = address.substr(kJar.size());
        std::size_t bang = rest.find("!/");
        if (bang == std::string_view::npos) return std::filesystem::path(FilePath(rest));
        std::string archive = FilePath(rest.substr(0, bang));
        std::string_view inner = rest.substr(bang + 2);
        if (!archive.empty() && archive.back() != '/') archive += '/';
        return std::filesystem::path(archive + std::string(inner));
    }
    if (StartsWithNoCase(address, kFile)) {
        return std::filesystem::path(FilePath(address.substr(kFile.size())));
    }
    return std::nullopt;
}

bool IsHttpAddress(std::string_view address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

}  // namespace zindle
