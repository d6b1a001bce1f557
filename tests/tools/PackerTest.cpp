/*
 * Packs a small source tree in a temporary folder and checks the written files, the notes and the
 * refusals, first by calling Packer directly and then by running the tovrin-pack program. Both
 * fixtures start each test from the same eight source files under src, with out beside it as the
 * destination. Several tests pack a good source, take a snapshot of the output, spoil the source
 * or add a failing step, and compare snapshots, so a failed run that touched earlier output is
 * noticed. Refusals are matched by parts of their message, because the full text holds temporary
 * paths.
 */
#include "pack/Packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "platform/base/Ed25519.h"
#include "platform/resource/BundleArchive.h"
#include "support/PackedFiles.h"
#include "support/RunCommand.h"
#include "support/SigningKeys.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

// Keys are paths below src and values are the exact file contents, which tests also use as the
// expected bytes. The four .lua files lie in three folders and so make three bundles. Adding an
// entry changes the counts expected in the summary note and the eight output files expected below.
const std::map<std::string, std::string> kSources = {
    {"scripts/Main.lua", "function Main() end\n"},
    {"scripts/Version.lua", "Version = {}\nfunction Version.GetVersion() return 4 end\n"},
    {"scripts/Logic/Game.lua", "Game = {}\nfunction Game.OnInitOK() end\n"},
    {"scripts/Common/stdlib/list.lua", "return {}\n"},
    {"scripts/README.md", "not packed\n"},
    {"resources/StartScene.scene.json", "{\"objects\": []}\n"},
    {"resources/ui/Loading.prefab.json", "{\"objects\": []}\n"},
    {"config/deployment.json", "{\"versionUrl\": \"http://127.0.0.1\"}\n"},
};

using test::EntriesOf;
using test::Snapshot;

// GoogleTest builds a new fixture object for each test, so the files one test changes or removes
// are back for the next.
class PackerTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so dir can already be written to.
    PackerTest() {
        for (const auto& [path, text] : kSources) dir.Write("src/" + path, text);
    }
    fs::path Source() const { return dir.Path() / "src"; }
    fs::path Out() const { return dir.Path() / "out"; }
    fs::path Assets() const { return Out() / "StreamingAssets"; }
    // A refusal is not caught here: a PackError leaves the test body and fails the test, which
    // suits the runs that must succeed.
    FileList Pack(const fs::path& out) { return Packer::Standard(Source(), out, notes).Run(); }
    // Returns the message of the PackError, or an empty string when the run succeeds. Searching an
    // empty string for a phrase finds nothing, so a test that expects a refusal fails if none
    // came. Other exceptions pass through.
    std::string RefusalOf(const fs::path& source, const fs::path& out) {
        try {
            Packer::Standard(source, out, notes).Run();
        } catch (const PackError& error) {
            // The text is copied into the returned string before the exception object is
            // destroyed.
            return error.what();
        }
        return "";
    }

    test::TempDir dir;
    // Collects the notes of every run in one test, so text from an earlier run is still there
    // after a later one.
    std::ostringstream notes;
};

TEST_F(PackerTest, PacksTheFixtureIntoScriptBundlesAListAndCopiedFolders) {
    FileList list = Pack(Out());

    // Scripts directly in scripts/ go into the bundle named lua, and each entry is the file name
    // with .bytes added.
    EXPECT_EQ(EntriesOf(Assets() / "lua/lua.zindle3d"),
              (std::vector<std::string>{"Main.lua.bytes", "Version.lua.bytes"}));
    EXPECT_EQ(EntriesOf(Assets() / "lua/lua_logic.zindle3d"),
              std::vector<std::string>{"Game.lua.bytes"});
    // The folder path becomes the bundle name in lower case with underscores:
    // scripts/Common/stdlib gives lua_common_stdlib. The entry keeps only the file name.
    EXPECT_EQ(EntriesOf(Assets() / "lua/lua_common_stdlib.zindle3d"),
              std::vector<std::string>{"list.lua.bytes"});
    auto lua = zindle::BundleArchive::OpenFile(Assets() / "lua/lua.zindle3d");
    EXPECT_EQ(lua->ReadEntry("Version.lua.bytes"), kSources.at("scripts/Version.lua"));
    // No bundle for folders that only pass through, nor for the skipped note file.
    EXPECT_EQ(FileTree::List(Assets() / "lua").files,
              (std::vector<std::string>{"lua.zindle3d", "lua_common_stdlib.zindle3d",
                                        "lua_logic.zindle3d"}));

    // The list returned by Run and the one on disk must be the same text, so a caller may use
    // either.
    std::string text = dir.Read("out/StreamingAssets/files.txt");
    EXPECT_EQ(text, list.Text());
    // Builds the list by hand, one "path|md5" line per file. The order is by byte value: the
    // capital S of StreamingAssets comes before lua/, and the dot in lua.zindle3d before the
    // underscore in lua_common_stdlib. files.txt does not list itself, nor the Resources and
    // config copies.
    std::string expected;
    // The manifest bundle is packed even with no bundles/ folder: the boot always loads it.
    for (const char* path : {"StreamingAssets", "lua/lua.zindle3d",
                             "lua/lua_common_stdlib.zindle3d", "lua/lua_logic.zindle3d"}) {
        expected += std::string(path) + "|" +
                    FileList::Md5Hex(dir.Read("out/StreamingAssets/" + std::string(path))) + "\n";
    }
    EXPECT_EQ(text, expected);

    // Resource and config files are copied under their own names and outside StreamingAssets, with
    // their bytes unchanged.
    EXPECT_EQ(dir.Read("out/Resources/ui/Loading.prefab.json"),
              kSources.at("resources/ui/Loading.prefab.json"));
    EXPECT_EQ(dir.Read("out/Resources/StartScene.scene.json"),
              kSources.at("resources/StartScene.scene.json"));
    EXPECT_EQ(dir.Read("out/config/deployment.json"), kSources.at("config/deployment.json"));

    // The total of 4 listed files is the 3 script bundles plus the manifest bundle. One script is
    // written as "1 script", without the plural.
    std::string shown = notes.str();
    for (const char* line :
         {"packed lua/lua.zindle3d (2 scripts)\n", "packed lua/lua_logic.zindle3d (1 script)\n",
          "skipped scripts/README.md (not a .lua script)\n",
          "3 script bundles (4 scripts), 0 asset bundles (0 assets), 2 resource files, "
          "1 config file, files.txt lists 4 files\n"}) {
        // Each line is searched for on its own, so their order and other notes between them do not
        // matter.
        EXPECT_NE(shown.find(line), std::string::npos) << line << "in:\n" << shown;
    }
}

TEST_F(PackerTest, TheSameContentGivesByteIdenticalOutput) {
    Pack(Out());
    // A second source with the same files written in the opposite order.
    test::TempDir other;
    // Writing in reverse means that output which followed creation order would differ between the
    // two sources.
    for (auto it = kSources.rbegin(); it != kSources.rend(); ++it) {
        other.Write("src/" + it->first, it->second);
    }
    // This run also has another root path, so an absolute path written into a bundle would show as
    // a difference.
    Packer::Standard(other.Path() / "src", other.Path() / "out", notes).Run();
    auto first = Snapshot(Out());
    // Eight files: four bundles counting the manifest, files.txt, two resource files and one
    // config file.
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(first, Snapshot(other.Path() / "out"));
    // Packing over existing output must give the same tree as packing into an empty place.
    Pack(Out());
    EXPECT_EQ(first, Snapshot(Out()));
}

TEST_F(PackerTest, OutputOfAnEarlierRunDoesNotLinger) {
    Pack(Out());
    // Stale files are planted in two folders that the packer replaces as a whole, while keep.txt
    // lies directly in out and must survive.
    dir.Write("out/StreamingAssets/old/stale.zindle3d", "stale");
    dir.Write("out/Resources/stale.png", "stale");
    dir.Write("out/keep.txt", "not ours");
    // This was the only script in Logic, so its whole bundle must go, and its line in files.txt
    // with it.
    fs::remove(Source() / "scripts/Logic/Game.lua");
    fs::remove(Source() / "resources/ui/Loading.prefab.json");
    // With no config folder in the source there is nothing to copy, yet the folder left in out by
    // the first run must still be removed.
    fs::remove_all(Source() / "config");

    Pack(Out());
    EXPECT_FALSE(fs::exists(Assets() / "lua/lua_logic.zindle3d"));
    EXPECT_FALSE(fs::exists(Assets() / "old"));
    EXPECT_FALSE(fs::exists(Out() / "Resources/stale.png"));
    EXPECT_FALSE(fs::exists(Out() / "Resources/ui/Loading.prefab.json"));
    EXPECT_TRUE(fs::exists(Out() / "Resources/ui"));  // empty source folders are copied too
    EXPECT_FALSE(fs::exists(Out() / "config"));
    EXPECT_EQ(dir.Read("out/keep.txt"), "not ours");
    EXPECT_EQ(dir.Read("out/StreamingAssets/files.txt").find("lua_logic"), std::string::npos);
}

TEST_F(PackerTest, ARefusedSourceLeavesThePreviousOutputUntouched) {
    Pack(Out());
    auto before = Snapshot(Out());
    // The folder Foo maps to lua_foo, a bundle name the packer refuses.
    dir.Write("src/scripts/Foo/x.lua", "return 1\n");
    // Without Main.lua the lua bundle would have other contents, so a run that wrote anything
    // before refusing would change the snapshot.
    fs::remove(Source() / "scripts/Main.lua");
    EXPECT_NE(RefusalOf(Source(), Out()).find("scripts/Foo: bundle \"lua_foo\""),
              std::string::npos);
    EXPECT_EQ(Snapshot(Out()), before);
}

// The start scene is read at boot from Resources/: one that does not read is refused at packing,
// as a scene in a bundle is, every one named.
TEST_F(PackerTest, RefusesCopiedSceneFilesThatDoNotRead) {
    // This is well-formed JSON with a key the scene reader does not know, so the check goes beyond
    // parsing.
    dir.Write("src/resources/StartScene.scene.json",
              "{\"objects\": [{\"name\": \"A\", \"bogus\": 1}]}");
    // The replacement differs only in case, and on a file system that ignores case both names
    // would be one file. The capitals show that the suffix is recognised in either case.
    fs::remove(Source() / "resources/ui/Loading.prefab.json");
    dir.Write("src/resources/ui/Loading.PREFAB.json", "{ broken");
    // The name ends in neither .scene.json nor .prefab.json, so its broken contents must not be
    // reported.
    dir.Write("src/resources/notes.json", "{ not a scene, not checked");
    const std::string refusal = RefusalOf(Source(), Out());
    EXPECT_NE(refusal.find("resources/StartScene.scene.json: object \"A\": unknown key \"bogus\""),
              std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("resources/ui/Loading.PREFAB.json: malformed JSON"), std::string::npos)
        << refusal;
    // This absence means something only because the checks above have shown that the refusal is
    // not empty.
    EXPECT_EQ(refusal.find("notes.json"), std::string::npos) << refusal;
}

TEST_F(PackerTest, RefusesAMissingSourceAndOverlappingFolders) {
    EXPECT_NE(RefusalOf(dir.Path() / "nowhere", Out()).find("source folder does not exist: "),
              std::string::npos);
    dir.Write("plain", "a file");
    EXPECT_NE(RefusalOf(dir.Path() / "plain", Out()).find("source is not a folder"),
              std::string::npos);
    // The four cases are the source itself, a folder inside it, the source spelled with a detour
    // and a trailing slash, and the parent that contains it. The third passes only if paths are
    // compared by the place they lead to and not by their text.
    for (const fs::path& out :
         {Source(), Source() / "out", dir.Path() / "src/../src/", dir.Path()}) {
        EXPECT_NE(RefusalOf(Source(), out).find("must lie outside the source folder"),
                  std::string::npos)
            << out;
    }
    // No refused run may have removed or replaced part of the source.
    EXPECT_TRUE(fs::exists(Source() / "config/deployment.json"));
}

TEST_F(PackerTest, RefusesNamesThatWouldBreakTheListNamingThePath) {
    Pack(Out());
    const auto before = Snapshot(Out());
    // folder is the name as created on disk, shown is how the refusal must print it, and problem
    // is the reason it must give.
    struct Case {
        std::string folder;
        std::string shown;
        std::string problem;
    };
    // A line break would split a line of files.txt, and a bar would move the border between path
    // and digest. Control bytes are printed as \x and two hex digits, so a newline appears as
    // \x0a. The byte e9 alone opens a three-byte UTF-8 sequence that never follows, and it is
    // printed as it is.
    const Case cases[] = {
        {"Line\nBreak", "Line\\x0aBreak", "would break files.txt"},
        {"Carriage\rReturn", "Carriage\\x0dReturn", "would break files.txt"},
        {"Bar|Name", "Bar|Name", "would break files.txt"},
        {"..\\..\\x", "..\\..\\x", "would break files.txt"},
        {"Nul\x01", "Nul\\x01", "would break files.txt"},
        {"Latin\xe9", "Latin\xe9", "is not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        dir.Write("src/scripts/" + c.folder + "/x.lua", "return 1\n");
        const std::string refusal = RefusalOf(Source(), Out());
        // The path is joined as text, because the escaped form in shown is not the name of a
        // folder on disk.
        EXPECT_NE(refusal.find("cannot pack " + (Source() / "scripts").string() + "/" + c.shown),
                  std::string::npos)
            << refusal;
        EXPECT_NE(refusal.find(c.problem), std::string::npos) << refusal;
        EXPECT_EQ(Snapshot(Out()), before);
        // The bad folder is removed so that the next case is refused for its own name and not for
        // this one.
        fs::remove_all(Source() / "scripts" / c.folder);
    }
}

TEST_F(PackerTest, RefusesASourceThatLinksIntoTheOutput) {
    Pack(Out());
    // The real folder must go first, since a link cannot be created over an existing name.
    fs::remove_all(Source() / "resources");
    fs::create_directory_symlink(Out() / "Resources", Source() / "resources");
    const std::string refusal = RefusalOf(Source(), Out());
    EXPECT_NE(refusal.find("links into the output folder"), std::string::npos) << refusal;
    // Were the old Resources folder cleared before copying, the linked source would vanish with
    // it; the file must still be there.
    EXPECT_TRUE(fs::exists(Out() / "Resources/StartScene.scene.json"));
}

// A stage that fails while writing, after the others have written.
struct FailingStep : PackStep {
    // Does nothing, so the run gets past preparation and fails only while writing.
    void Prepare(const PackContext&) override {}
    // The earlier pack has already put a config folder in the output, so the failing step claims
    // something that exists.
    std::vector<fs::path> OwnedFolders() const override { return {"config"}; }
    void Write(const PackContext&) override { throw PackError("disk full"); }
    std::string Summary() const override { return ""; }
};

TEST_F(PackerTest, AFailedWriteLeavesThePreviousOutputWhole) {
    Pack(Out());
    const auto before = Snapshot(Out());
    // The changed script gives another lua_logic bundle, so output that was partly replaced would
    // not match the snapshot.
    dir.Write("src/scripts/Logic/Game.lua", "Game = { changed = true }\n");
    Packer packer = Packer::Standard(Source(), Out(), notes);
    packer.AddStep(std::make_unique<FailingStep>());
    EXPECT_THROW(packer.Run(), PackError);
    EXPECT_EQ(Snapshot(Out()), before);
    // Nothing of the attempt is left beside the output.
    std::vector<std::string> beside;
    // Lists the parent folder of out, where a leftover working folder would appear as a third
    // name.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        beside.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison.
    std::ranges::sort(beside);
    EXPECT_EQ(beside, (std::vector<std::string>{"out", "src"}));
}

// The real program, as the build runs it.
class PackProgramTest : public PackerTest {
  protected:
    // The arguments go into a command line as text, so callers must quote each path themselves.
    test::CommandResult Run(const std::string& arguments) {
        return test::RunCommand(test::Quoted(TOVRIN_BINARY_DIR "/bin/tovrin-pack") + " " +
                                arguments);
    }
};

TEST_F(PackProgramTest, PacksAndTheBundlesOpenWithUnzipAndMatchTheirDigests) {
    auto result = Run(test::Quoted(Source().string()) + " " + test::Quoted(Out().string()));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("packed lua/lua_logic.zindle3d (1 script)"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");

    // The bundles must open with an ordinary ZIP tool. The check is left out where unzip is not
    // installed, and the md5sum check below likewise.
    if (test::HasProgram("unzip")) {
        auto listing = test::RunCommand(
            "unzip -l " + test::Quoted((Assets() / "lua/lua_logic.zindle3d").string()));
        EXPECT_EQ(listing.exitCode, 0) << listing.err;
        EXPECT_NE(listing.out.find("Game.lua.bytes"), std::string::npos) << listing.out;
    }
    if (test::HasProgram("md5sum")) {
        // files.txt as md5sum would write it: "digest  path" per line.
        std::string expected;
        std::istringstream lines(dir.Read("out/StreamingAssets/files.txt"));
        std::vector<std::string> paths;
        for (std::string line; std::getline(lines, line);) {
            auto bar = line.find('|');
            // Swaps the two halves: "lua/lua.zindle3d|d" becomes "d  lua/lua.zindle3d", where d is
            // the digest.
            expected += line.substr(bar + 1) + "  " + line.substr(0, bar) + "\n";
            paths.push_back(line.substr(0, bar));
        }
        // Must hold before the command is built, since md5sum without file names would read
        // standard input.
        ASSERT_EQ(paths.size(), 4u);
        // The listed paths are relative to StreamingAssets, and md5sum repeats the names it is
        // given, so it has to run in that folder.
        std::string command = "cd " + test::Quoted(Assets().string()) + " && md5sum";
        for (const std::string& path : paths) command += " " + test::Quoted(path);
        auto digests = test::RunCommand(command);
        EXPECT_EQ(digests.out, expected) << digests.err;
    }
}

TEST_F(PackProgramTest, FailuresExitWithOneAndUsageMistakesWithTwo) {
    dir.Write("src/scripts/Foo/x.lua", "return 1\n");
    auto refused = Run(test::Quoted(Source().string()) + " " + test::Quoted(Out().string()));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("scripts/Foo: bundle \"lua_foo\" is not one the script manager"),
              std::string::npos)
        << refused.err;

    auto missing =
        Run(test::Quoted((dir.Path() / "nowhere").string()) + " " + test::Quoted(Out().string()));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nowhere"), std::string::npos) << missing.err;

    // Only the source is given and the output is missing, which is a mistake in usage and not a
    // failed pack.
    EXPECT_EQ(Run(test::Quoted(Source().string())).exitCode, 2) << "a usage mistake";
    // None of the three failed runs may have created the output folder.
    EXPECT_FALSE(fs::exists(Out()));

    auto help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("SRC"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("OUT"), std::string::npos) << help.out;
}

TEST_F(PackProgramTest, SignsTheListWithTheGivenKeyAndNamesAKeyFileItCannotUse) {
    const auto key = dir.Write("keys/release.pem", test::ReleaseKey().pem);
    const std::string packing =
        test::Quoted(Source().string()) + " " + test::Quoted(Out().string());
    auto signedRun = Run("--sign " + test::Quoted(key.string()) + " " + packing);
    ASSERT_EQ(signedRun.exitCode, 0) << signedRun.err;
    // The program prints the public key that belongs to the signing key, in the form the
    // updatePublicKey setting takes.
    EXPECT_NE(signedRun.out.find("updatePublicKey is " + test::ReleaseKey().publicKeyBase64),
              std::string::npos)
        << signedRun.out;
    const std::string list = dir.Read("out/StreamingAssets/files.txt");
    // The signature is made over the finished list, so the list cannot name it.
    EXPECT_EQ(list.find("files.txt.sig"), std::string::npos) << list;
    // Verifies the exact bytes of files.txt, so any change to the list after signing would fail
    // here.
    EXPECT_TRUE(zindle::Ed25519::Verify(list, dir.Read("out/StreamingAssets/files.txt.sig"),
                                        *zindle::Base64Decode(test::ReleaseKey().publicKeyBase64)));

    // Bad keys are refused before anything is packed, naming the file.
    const std::pair<const char*, fs::path> badKeys[] = {
        {"missing", dir.Path() / "keys/none.pem"},
        {"a folder", dir.Path() / "keys"},
        {"not a private key", dir.Write("keys/public.pem", test::ReleaseKey().publicKeyBase64)},
    };
    for (const auto& [name, path] : badKeys) {
        SCOPED_TRACE(name);
        auto refused = Run("--sign " + test::Quoted(path.string()) + " " + packing);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("signing key " + path.string()), std::string::npos)
            << refused.err;
        // The list from the signed run must still be in place after each refused key.
        EXPECT_EQ(dir.Read("out/StreamingAssets/files.txt"), list);
    }

    // Packed again without a key, the list has no signature beside it.
    ASSERT_EQ(Run(packing).exitCode, 0);
    // A signature left from the earlier run would lie beside a list that was packed without a key.
    EXPECT_FALSE(fs::exists(Assets() / "files.txt.sig"));
}

}  // namespace
}  // namespace tovrin::pack
