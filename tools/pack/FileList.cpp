/*
 * Reads each file below a folder from disk, hashes its bytes and keeps path and digest as one
 * line, so FromFolder has to run after the folder's other files are written and before WriteInto
 * stores the text.
 */
#include "pack/FileList.h"

#include <openssl/evp.h>

#include "pack/FileTree.h"
#include "pack/PackError.h"

namespace tovrin::pack {

std::string FileList::Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw PackError("MD5 digest failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x0a becomes "0a" and each byte gives two digits.
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0f]);
    }
    return text;
}

FileList FileList::FromFolder(const std::filesystem::path& root) {
    FileList list;
    // The listing is already sorted by path, which is the list's order.
    for (const std::string& path : FileTree::List(root).files) {
        // A list left by an earlier run is skipped; "sub/files.txt" differs from the bare name and
        // is listed.
        if (path == kFileName) continue;
        list.lines_.push_back({path, Md5Hex(FileTree::Read(root / path, path))});
    }
    return list;
}

std::string FileList::Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.path + "|" + line.md5 + "\n";
    return text;
}

void FileList::WriteInto(const std::filesystem::path& root) const {
    FileTree::Write(root / kFileName, Text());
}

}  // namespace tovrin::pack
