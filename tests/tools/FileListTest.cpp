/*
 * Checks the digest function and the text form of the file list against values written out by
 * hand. The list is built from a folder, turned into one "path|digest" row per file, written back
 * into that folder and built again. That round trip matters because the written list lies in the
 * folder it describes.
 */
#include "pack/FileList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace tovrin::pack {
namespace {

TEST(FileListTest, Md5HexMatchesTheReferenceDigests) {
    // The inputs cover the empty string, one of 80 characters, which is longer than a single
    // 64-byte MD5 block, and raw bytes. The last one passes its length of 2, since a plain literal
    // would end at the zero byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("\0\xff", 2), "d07d34efac6328007ad67c7e0a985e00"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(FileList::Md5Hex(input), digest) << input;
}

TEST(FileListTest, ListsEveryFileSortedByPathExceptItselfAtTheRoot) {
    test::TempDir dir;
    dir.Write("b.txt", "abc");
    dir.Write("a/z.txt", "");
    dir.Write("a/b/c.txt", "a");
    dir.Write("A.txt", "message digest");
    dir.Write("files.txt", "old list");
    dir.Write("a/files.txt", "abc");

    FileList list = FileList::FromFolder(dir.Path());
    // Order goes by byte value, so "A.txt" comes before everything starting with a small "a". Only
    // files.txt at the root is left out; a/files.txt is an ordinary file and keeps its row.
    EXPECT_EQ(list.Text(),
              "A.txt|f96b697d7cb7938d525a2f31aaf161d0\n"
              "a/b/c.txt|0cc175b9c0f1b6a831c399e269772661\n"
              "a/files.txt|900150983cd24fb0d6963f7d28e17f72\n"
              "a/z.txt|d41d8cd98f00b204e9800998ecf8427e\n"
              "b.txt|900150983cd24fb0d6963f7d28e17f72\n");
    // Writing replaces the "old list" text, and listing again gives the same rows. If the list
    // counted itself, its digest would change with each write.
    list.WriteInto(dir.Path());
    EXPECT_EQ(dir.Read("files.txt"), list.Text());
    EXPECT_EQ(FileList::FromFolder(dir.Path()).Text(), list.Text());
}

TEST(FileListTest, EmptyFolderGivesAnEmptyList) {
    test::TempDir dir;
    FileList list = FileList::FromFolder(dir.Path());
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_EQ(list.Text(), "");
}

}  // namespace
}  // namespace tovrin::pack
