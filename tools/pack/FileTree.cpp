/*
 * Walks, reads, writes, copies and clears files for the packing steps, turning a failed
 * file-system call into a PackError. The calls report failure through an error_code or errno, from
 * which Fail or Read builds the message. List passes each path it finds through CheckName before
 * keeping it, so one name that files.txt could not carry stops the whole walk.
 */
#include "pack/FileTree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pack/PackError.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::string& why) {
    throw PackError("cannot " + what + " " + path.string() + ": " + why);
}

// Well-formed UTF-8 (no overlong two-byte forms, nothing above U+10FFFF).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xc3 & 0xe0 is 0xc0, so one; a stray
        // continuation byte such as 0xa9 matches no pattern and gives -1.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xe0) == 0xc0 ? 1
                          : (lead & 0xf0) == 0xe0 ? 2
                          : (lead & 0xf8) == 0xf0 ? 3
                                                  : -1;
        if (extra < 0 || lead == 0xc0 || lead == 0xc1 || lead > 0xf4) return false;
        for (int k = 1; k <= extra; ++k) {
            // The length test comes first, so a sequence cut off at the end of the name is refused
            // without reading past it.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// A listed name must survive files.txt ("path|digest", one a line) and the player's path check.
void CheckName(const fs::path& root, const std::string& relative) {
    std::string shown;
    bool bad = false;
    // As unsigned char, bytes from 0x80 up do not turn negative and count as control characters. A
    // line feed is shown as \x0a, which keeps the message on one line.
    for (const unsigned char c : relative) {
        if (c < 0x20 || c == 0x7f) {
            static const char* digits = "0123456789abcdef";
            shown += std::string("\\x") + digits[c >> 4] + digits[c & 0xf];
            bad = true;
        } else {
            shown += static_cast<char>(c);
            if (c == '|' || c == '\\') bad = true;
        }
    }
    const std::string where = (root / shown).string();
    if (bad) {
        throw PackError("cannot pack " + where +
                        ": a name holding a line break, a control character, \"|\" or \"\\\" "
                        "would break files.txt");
    }
    if (!IsUtf8(relative)) throw PackError("cannot pack " + where + ": the name is not UTF-8");
}

}  // namespace

FolderListing FileTree::List(const fs::path& root) {
    FolderListing listing;
    std::error_code failed;
    fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink,
                                        failed);
    // An error in opening or advancing ends the loop and is thrown below, so a partial listing is
    // never returned.
    for (; !failed && it != fs::recursive_directory_iterator(); it.increment(failed)) {
        std::string relative = it->path().lexically_relative(root).generic_string();
        CheckName(root, relative);
        std::error_code ignored;
        // Both tests follow links; a broken link passes neither and lands in others.
        if (it->is_directory(ignored)) {
            listing.folders.push_back(relative);
        } else if (it->is_regular_file(ignored)) {
            listing.files.push_back(relative);
        } else {
            listing.others.push_back(relative);
        }
    }
    if (failed) Fail("list", root, failed.message());
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.folders.begin(), listing.folders.end());
    std::sort(listing.others.begin(), listing.others.end());
    return listing;
}

std::string FileTree::Read(const fs::path& path, const std::string& shown) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) throw PackError("cannot read " + shown + ": " + std::strerror(errno));
    std::string bytes;
    char chunk[64 * 1024];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
    // partial read is not taken for the whole file.
    if (std::ferror(file.get()))
        throw PackError("cannot read " + shown + ": " + std::strerror(errno));
    return bytes;
}

void FileTree::Write(const fs::path& path, const std::string& bytes) {
    CreateFolder(path.parent_path());
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) Fail("write", path, std::strerror(errno));
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here; release() keeps
    // FileCloser from closing the file a second time.
    if (std::fclose(file.release()) != 0) written = false;
    if (!written) Fail("write", path, std::strerror(errno));
}

void FileTree::Copy(const fs::path& from, const fs::path& to) {
    CreateFolder(to.parent_path());
    std::error_code failed;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, failed);
    if (failed) Fail("copy " + from.string() + " to", to, failed.message());
}

void FileTree::Clear(const fs::path& folder) {
    std::error_code failed;
    // remove_all deletes a symbolic link itself, not what it points to.
    fs::remove_all(folder, failed);
    if (failed) Fail("clear", folder, failed.message());
}

void FileTree::CreateFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which needs no folder.
    if (folder.empty()) return;
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (failed) Fail("create folder", folder, failed.message());
}

fs::path FileTree::Resolved(const fs::path& path) {
    std::error_code ignored;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path), ignored);
    // weakly_canonical returns an empty path on failure; this fallback then tidies "." and ".." by
    // text alone, without resolving links.
    if (resolved.empty()) resolved = fs::absolute(path).lexically_normal();
    if (!resolved.has_filename()) resolved = resolved.parent_path();
    return resolved;
}

}  // namespace tovrin::pack
