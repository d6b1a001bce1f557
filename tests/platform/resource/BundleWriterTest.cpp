/*
 * Checks that archives built in memory follow the ZIP layout exactly and come out the same each
 * time. Sample() supplies one fixed set of entries, and Read16 and Read32 pick little-endian
 * fields out of the raw bytes, so the header test depends on no ZIP reader. Other tests hand the
 * result to BundleArchive or to the unzip program, which gives a second opinion on the same bytes.
 * The rest cover refused names and a target folder that does not exist.
 */
#include "platform/resource/BundleWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/resource/BundleArchive.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace zindle {
namespace {

// The casts matter where plain char is signed: a byte such as 0x89 would otherwise widen to a
// negative number and spoil the upper bits. at() throws past the end, so a truncated archive fails
// the test instead of reading stray memory.
std::uint32_t Read16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes.at(at)) | static_cast<unsigned char>(bytes.at(at + 1))
                                                          << 8;
}

// Low half first: the bytes 50 4b 03 04 give 0x4b50 | 0x0403 << 16, which is 0x04034b50.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// Builds a new writer on each call, so comparing two results compares two independent builds.
BundleWriter Sample() {
    BundleWriter writer;
    writer.AddEntry("Version.lua.bytes", "Version = { GetVersion = function() return 4 end }\n");
    writer.AddEntry("Main.lua.bytes", std::string(3000, 'x'));
    // The explicit length 6 keeps the zero byte and the 1 after it; a plain literal would end at
    // the zero.
    writer.AddEntry("sub/dot.png", std::string("\x89PNG\0\1", 6));
    return writer;
}

TEST(BundleWriterTest, SameEntriesGiveByteIdenticalArchivesAndFiles) {
    tovrin::test::TempDir dir;
    Sample().WriteTo(dir.Path() / "a.zindle3d");
    Sample().WriteTo(dir.Path() / "b.zindle3d");
    std::string first = dir.Read("a.zindle3d");
    // Without this, two empty reads would compare equal and the test would prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, dir.Read("b.zindle3d"));
    EXPECT_EQ(first, Sample().ToBytes());
    // Replacing an existing file leaves no temporary file beside it.
    Sample().WriteTo(dir.Path() / "a.zindle3d");
    EXPECT_EQ(dir.Read("a.zindle3d"), first);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.zindle3d.part"));

    // The counterpart of the equality checks: one more entry has to change the bytes.
    BundleWriter other = Sample();
    other.AddEntry("more.txt", "more");
    EXPECT_NE(other.ToBytes(), first);
}

// Walks the local headers: each one fixed-time, deflated, without extra fields or a trailing
// data descriptor, in the order the entries were added.
TEST(BundleWriterTest, EveryEntryHasTheFixedTimeDeflateAndNoExtraFields) {
    std::string bytes = Sample().ToBytes();
    std::vector<std::string> names;
    std::size_t at = 0;
    // Stops at the first signature that is not a local header, which leaves the offset at the
    // start of the central directory for the second loop.
    while (Read32(bytes, at) == 0x04034b50) {
        std::uint32_t flags = Read16(bytes, at + 6);
        EXPECT_EQ(flags & 0x8, 0u) << "data descriptor";
        EXPECT_EQ(Read16(bytes, at + 8), 8u) << "compression method";
        EXPECT_EQ(Read16(bytes, at + 10), BundleWriter::kDosTime);
        EXPECT_EQ(Read16(bytes, at + 12), BundleWriter::kDosDate);
        // The size in the local header can be relied on only while flag bit 3 is clear; with a
        // data descriptor the real size would follow the data.
        std::uint32_t compressed = Read32(bytes, at + 18);
        std::uint32_t nameLength = Read16(bytes, at + 26);
        EXPECT_EQ(Read16(bytes, at + 28), 0u) << "extra field length";
        names.push_back(bytes.substr(at + 30, nameLength));
        // A local header has 30 fixed bytes, then the name and the data. For the first entry,
        // whose name has 17 characters, that is 47 plus its compressed size. The extra field is
        // left out of the sum because it was just expected to be 0.
        at += 30 + nameLength + compressed;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Version.lua.bytes", "Main.lua.bytes", "sub/dot.png"}));
    // Central directory records: no extra fields there either.
    std::size_t records = 0;
    while (Read32(bytes, at) == 0x02014b50) {
        EXPECT_EQ(Read16(bytes, at + 30), 0u) << "central extra field length";
        // A central record has 46 fixed bytes followed by name, extra field and comment, so all
        // three lengths count.
        at += 46 + Read16(bytes, at + 28) + Read16(bytes, at + 30) + Read16(bytes, at + 32);
        ++records;
    }
    EXPECT_EQ(records, 3u);
    // The end record must come directly after the last central record.
    EXPECT_EQ(Read32(bytes, at), 0x06054b50u);
}

TEST(BundleWriterTest, EmptyWriterGivesAnArchiveWithNoEntries) {
    auto archive = BundleArchive::OpenMemory(BundleWriter().ToBytes());
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->EntryNames().empty());
}

TEST(BundleWriterTest, RefusesEmptyAndRepeatedNames) {
    BundleWriter writer;
    writer.AddEntry("a", "1");
    EXPECT_THROW(writer.AddEntry("a", "2"), std::invalid_argument);
    EXPECT_THROW(writer.AddEntry("", "x"), std::invalid_argument);
    // Neither refused call may leave an entry behind.
    EXPECT_EQ(writer.EntryCount(), 1u);
}

TEST(BundleWriterTest, WriteToAMissingFolderThrowsNamingThePath) {
    tovrin::test::TempDir dir;
    auto target = dir.Path() / "no" / "such" / "b.zindle3d";
    try {
        Sample().WriteTo(target);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos);
    }
}

TEST(BundleWriterTest, UnzipAcceptsTheArchive) {
    // The program comes from the machine running the tests, so its absence skips the test and does
    // not fail it.
    if (!tovrin::test::HasProgram("unzip")) GTEST_SKIP() << "unzip is not installed";
    tovrin::test::TempDir dir;
    Sample().WriteTo(dir.Path() / "b.zindle3d");
    std::string path = tovrin::test::Quoted(dir.Str() + "/b.zindle3d");
    auto result = tovrin::test::RunCommand("unzip -t " + path);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("No errors detected"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Main.lua.bytes"), std::string::npos) << result.out;

    auto listing = tovrin::test::RunCommand("unzip -l " + path);
    // Reads the fixed DOS date and time back through another program, which confirms that the
    // constants encode a valid moment.
    EXPECT_NE(listing.out.find("2000-01-01 00:00   Main.lua.bytes"), std::string::npos)
        << listing.out;
}

}  // namespace
}  // namespace zindle
