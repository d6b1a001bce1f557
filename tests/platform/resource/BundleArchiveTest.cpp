/*
 * Checks the archive layer beneath the bundles: what BundleWriter packs must come back from
 * BundleArchive byte for byte and in the same order, from a file or from memory. Small helpers
 * supply sample entries, build the bytes and compare an open archive with its input. The damage
 * tests then alter good bytes at chosen places, which shows which faults stop an archive from
 * opening and which appear only when an entry is read.
 */
#include "platform/resource/BundleArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/resource/BundleWriter.h"
#include "support/TempDir.h"

namespace zindle {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Deliberately not in name order: the archive must keep the order it was given.
Entries SampleEntries() {
    // Grows to 208890 bytes: six fixed characters on each of 20000 lines plus 88890 digits, so one
    // entry is far larger than the rest.
    std::string large;
    for (int i = 0; i < 20000; ++i) large += "line " + std::to_string(i) + "\n";
    // The binary entry states its length of 6 because it starts with a zero byte, where a plain
    // literal would end. The others add an entry without data and a name outside ASCII.
    return {{"Version.lua.bytes", "Version = {}\n"},
            {"Main.lua.bytes", "function Main() end\n"},
            {"empty.bytes", ""},
            {"binary.bytes", std::string("\0\x01\xff\x00zz", 6)},
            {"图标.png", "\x89PNG"},
            {"large.txt", large}};
}

std::string Build(const Entries& entries) {
    BundleWriter writer;
    for (const auto& [name, bytes] : entries) writer.AddEntry(name, bytes);
    return writer.ToBytes();
}

// Returns void because ASSERT_TRUE needs that. A fatal failure leaves only this helper, and the
// calling test goes on.
void ExpectHolds(const BundleArchive& archive, const Entries& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    EXPECT_EQ(archive.EntryNames(), names);
    for (const auto& [name, bytes] : entries) {
        EXPECT_TRUE(archive.HasEntry(name)) << name;
        auto read = archive.ReadEntry(name);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(*read, bytes) << name;
    }
}

TEST(BundleArchiveTest, RoundTripsThroughFileAndMemory) {
    tovrin::test::TempDir dir;
    Entries entries = SampleEntries();
    std::string bytes = Build(entries);
    // A second writer gets the same entries, so equal bytes show that the output depends on the
    // entries alone and not on the writer or the moment of writing.
    BundleWriter writer;
    for (const auto& [name, content] : entries) writer.AddEntry(name, content);
    writer.WriteTo(dir.Path() / "sample.zindle3d");
    EXPECT_EQ(dir.Read("sample.zindle3d"), bytes);

    std::string error;
    auto fromFile = BundleArchive::OpenFile(dir.Path() / "sample.zindle3d", &error);
    ASSERT_NE(fromFile, nullptr) << error;
    ExpectHolds(*fromFile, entries);

    auto fromMemory = BundleArchive::OpenMemory(bytes, &error);
    ASSERT_NE(fromMemory, nullptr) << error;
    ExpectHolds(*fromMemory, entries);
}

TEST(BundleArchiveTest, LooksEntriesUpByExactNameOnly) {
    auto archive = BundleArchive::OpenMemory(Build(SampleEntries()));
    ASSERT_NE(archive, nullptr);
    // Near misses of a real entry: wrong case, a missing extension or two, and a leading slash.
    // The lookup does not normalize names.
    for (const char* absent : {"main.lua.bytes", "Main.lua", "Main", "", "/Main.lua.bytes"}) {
        EXPECT_FALSE(archive->HasEntry(absent)) << absent;
        std::string error;
        EXPECT_FALSE(archive->ReadEntry(absent, &error).has_value()) << absent;
        EXPECT_NE(error.find("no such entry"), std::string::npos) << absent;
    }
}

TEST(BundleArchiveTest, ClosedArchiveHoldsNothing) {
    auto archive = BundleArchive::OpenMemory(Build(SampleEntries()));
    ASSERT_NE(archive, nullptr);
    archive->Close();
    // Closing twice is allowed, and the second call changes nothing.
    archive->Close();
    EXPECT_FALSE(archive->IsOpen());
    EXPECT_TRUE(archive->EntryNames().empty());
    EXPECT_FALSE(archive->HasEntry("Main.lua.bytes"));
    std::string error;
    // Reading after the close reports an error through the usual path, so callers need no separate
    // check.
    EXPECT_FALSE(archive->ReadEntry("Main.lua.bytes", &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(BundleArchiveTest, RefusesDamagedOrForeignBytesWithAnErrorAndNoLogLine) {
    std::string good = Build(SampleEntries());
    std::string flippedDirectory = good;
    // The central directory starts with this signature; breaking it leaves a zip-shaped wreck.
    std::size_t directory = flippedDirectory.rfind(std::string("PK\x01\x02", 4));
    // The search runs from the back and so finds the directory header of the last entry. Changing
    // its third byte spoils the signature while the length and the end record stay as they were.
    ASSERT_NE(directory, std::string::npos);
    flippedDirectory[directory + 2] = 'X';
    // A zip end record without a comment is 22 bytes long, so that case keeps a record pointing to
    // a directory that is not there. Dropping one byte cuts into that same record.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text", "this is not a bundle at all"},
        {"picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        {"first half", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"end record only", good.substr(good.size() - 22)},
        {"directory damaged", flippedDirectory},
    };
    LogCapture log;
    tovrin::test::TempDir dir;
    for (const auto& [label, bytes] : cases) {
        std::string error;
        EXPECT_EQ(BundleArchive::OpenMemory(bytes, &error), nullptr) << label;
        EXPECT_FALSE(error.empty()) << label;
        // The error argument may be left out, and the refusal must be the same without it.
        EXPECT_EQ(BundleArchive::OpenMemory(bytes), nullptr) << label;

        dir.Write("bad.zindle3d", bytes);
        // Cleared so that the check below judges the message from OpenFile and not one left over
        // from OpenMemory.
        error.clear();
        EXPECT_EQ(BundleArchive::OpenFile(dir.Path() / "bad.zindle3d", &error), nullptr) << label;
        EXPECT_NE(error.find("bad.zindle3d"), std::string::npos) << label << ": " << error;
    }
    std::string error;
    EXPECT_EQ(BundleArchive::OpenFile(dir.Path() / "missing.zindle3d", &error), nullptr);
    EXPECT_NE(error.find("missing.zindle3d"), std::string::npos);
    // The archive reports through the error string alone, which leaves it to the caller to decide
    // whether a failure is logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(BundleArchiveTest, DamagedEntryDataFailsToReadWhileOtherEntriesStillRead) {
    Entries entries = {{"first.txt", std::string(4000, 'a') + "first entry"},
                       {"second.txt", "second entry"}};
    std::string bytes = Build(entries);
    // The first local header is at offset 0; its data follows the 30-byte header and the name.
    std::size_t data = 30 + entries[0].first.size();
    // With the 9-letter name first.txt the data starts at 30 + 9 = 39, so bytes 41 and 42 are
    // changed. XOR with a nonzero value is certain to alter a byte, whatever it was.
    bytes[data + 2] = static_cast<char>(bytes[data + 2] ^ 0x5a);
    bytes[data + 3] = static_cast<char>(bytes[data + 3] ^ 0x5a);

    auto archive = BundleArchive::OpenMemory(bytes);
    // Opening still succeeds because the directory is intact; the damage comes to light when the
    // entry is read.
    ASSERT_NE(archive, nullptr);
    std::string error;
    EXPECT_FALSE(archive->ReadEntry("first.txt", &error).has_value());
    EXPECT_NE(error.find("first.txt"), std::string::npos) << error;
    EXPECT_EQ(archive->ReadEntry("second.txt"), "second entry");
}

}  // namespace
}  // namespace zindle
