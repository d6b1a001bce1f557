/*
 * Tests the script packing step alone: it groups .lua files by folder into bundles and refuses
 * sources that the script manager could not load. Each test writes scripts into a temporary source
 * folder and then either runs Prepare and Write and opens the bundles, or runs Prepare alone and
 * reads its error. Every refusal tested here comes from Prepare, before anything is written. Notes
 * about packed and skipped files gather in one stream per test.
 */
#include "pack/ScriptBundlePacker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pack/PackError.h"
#include "platform/lua/ScriptBundles.h"
#include "platform/resource/BundleArchive.h"
#include "support/TempDir.h"

namespace tovrin::pack {
namespace {

class ScriptBundlePackerTest : public ::testing::Test {
  protected:
    std::filesystem::path Source() const { return dir.Path() / "src"; }
    // Uses the runtime's own function for the path, so the tests look where the script manager
    // would look for that key.
    std::filesystem::path Bundle(const std::string& key) const {
        return dir.Path() / "out" / "StreamingAssets" / zindle::lua::ScriptBundlePathFor(key);
    }
    // The default text is a valid script, which matters because preparing also compiles the
    // scripts.
    void Script(const std::string& relative, const std::string& text = "return 1\n") {
        dir.Write("src/scripts/" + relative, text);
    }
    /// Prepares and writes; returns the packer for its summary.
    ScriptBundlePacker Pack() {
        ScriptBundlePacker packer;
        PackContext context{Source(), dir.Path() / "out", notes};
        // Prepare must come before Write, as it gathers and checks what Write puts into the
        // bundles.
        packer.Prepare(context);
        packer.Write(context);
        return packer;
    }
    /// The message of the PackError that preparing throws, or "" when none is thrown.
    std::string Refusal() {
        // A new packer for each call, so nothing found in an earlier attempt carries over.
        ScriptBundlePacker packer;
        PackContext context{Source(), dir.Path() / "out", notes};
        try {
            packer.Prepare(context);
        } catch (const PackError& error) {
            return error.what();
        }
        return "";
    }
    // A missing bundle gives a marker entry that matches no expected list, so the comparison fails
    // with a readable message and no null archive is used.
    std::vector<std::string> Entries(const std::string& key) const {
        auto archive = zindle::BundleArchive::OpenFile(Bundle(key));
        return archive ? archive->EntryNames() : std::vector<std::string>{"<no bundle>"};
    }

    test::TempDir dir;
    std::ostringstream notes;
};

// One script in the folder of every bundle the script manager registers: all fourteen are packed.
TEST_F(ScriptBundlePackerTest, PacksOneBundleForEachRegisteredFolder) {
    const std::vector<std::string> folders = {
        "",         "Math/",       "System/",        "System/Reflection/", "ZindleEngine/",
        "Configs/", "Common/",     "Common/stdlib/", "Common/a_star/",     "Logic/",
        "View/",    "Controller/", "Misc/",          "3rd/cjson/"};
    // Each script returns the name of its own folder, so scripts swapped between bundles could be
    // told apart by their contents.
    for (const std::string& folder : folders) Script(folder + "s.lua", "return '" + folder + "'");
    ScriptBundlePacker packer = Pack();
    for (std::string_view key : zindle::lua::kScriptBundleKeys) {
        EXPECT_EQ(Entries(std::string(key)), std::vector<std::string>{"s.lua.bytes"}) << key;
    }
    // The digit and the nested folder are kept in the key: 3rd/cjson becomes lua_3rd_cjson.
    EXPECT_EQ(zindle::BundleArchive::OpenFile(Bundle("lua_3rd_cjson"))->ReadEntry("s.lua.bytes"),
              "return '3rd/cjson/'");
    EXPECT_EQ(packer.Summary(), "14 script bundles (14 scripts)");
}

TEST_F(ScriptBundlePackerTest, EntriesAreSortedAndBytesKeptExactly) {
    std::string source = "-- 中文\r\nlocal t = {}\r\nreturn '";
    // The zero byte is added by itself because a string built from a literal would end at it.
    source += '\0';
    source += "tail'";
    Script("Logic/Zeta.lua");
    Script("Logic/Game.lua", source);
    Script("Logic/Alpha.lua");
    Pack();
    // The scripts were written as Zeta, Game, Alpha, so this order comes from sorting and not from
    // creation.
    EXPECT_EQ(Entries("lua_logic"),
              (std::vector<std::string>{"Alpha.lua.bytes", "Game.lua.bytes", "Zeta.lua.bytes"}));
    EXPECT_EQ(zindle::BundleArchive::OpenFile(Bundle("lua_logic"))->ReadEntry("Game.lua.bytes"),
              source);
    EXPECT_NE(notes.str().find("packed lua/lua_logic.zindle3d (3 scripts)\n"), std::string::npos)
        << notes.str();
}

TEST_F(ScriptBundlePackerTest, SkipsOtherFilesWithANoteAndWritesNoEmptyBundle) {
    Script("Main.lua");
    Script("README.md");
    Script("View/notes.txt");
    // The suffix is compared with its case, so .LUA does not count as a script and Logic gets no
    // bundle.
    Script("Logic/Game.LUA");
    Script("Docs/guide.txt");  // a folder without scripts is no bundle, so it is not refused
    Pack();
    EXPECT_EQ(Entries("lua"), std::vector<std::string>{"Main.lua.bytes"});
    for (const char* key : {"lua_view", "lua_logic", "lua_docs"}) {
        EXPECT_FALSE(std::filesystem::exists(Bundle(key))) << key;
    }
    for (const char* skipped : {"scripts/README.md", "scripts/View/notes.txt",
                                "scripts/Logic/Game.LUA", "scripts/Docs/guide.txt"}) {
        EXPECT_NE(notes.str().find("skipped " + std::string(skipped) + " (not a .lua script)"),
                  std::string::npos)
            << skipped;
    }
}

TEST_F(ScriptBundlePackerTest, RefusesFoldersTheScriptManagerDoesNotLoad) {
    // 3rd is refused although 3rd/cjson is known, because a parent folder is a bundle of its own.
    // The hyphen in a-star is not turned into an underscore, so it does not match the registered
    // lua_common_a_star.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Foo/x.lua", "scripts/Foo: bundle \"lua_foo\" is not one the script manager loads"},
        {"3rd/x.lua", "scripts/3rd: bundle \"lua_3rd\""},
        {"Logic/Sub/x.lua", "scripts/Logic/Sub: bundle \"lua_logic_sub\""},
        {"Common/a-star/x.lua", "scripts/Common/a-star: bundle \"lua_common_a-star\""},
    };
    Script("Main.lua");
    for (const auto& [script, message] : cases) {
        Script(script);
        std::string refusal = Refusal();
        EXPECT_NE(refusal.find(message), std::string::npos) << script << ": " << refusal;
        EXPECT_NE(refusal.find("(known: lua, lua_math, "), std::string::npos) << refusal;
        // Removing the file is enough: the empty folder left behind has no scripts and is not
        // refused in the next round.
        std::filesystem::remove(Source() / "scripts" / script);
    }
    // With two bad folders at once, one message must name both and not stop at the first.
    Script("Foo/x.lua");
    Script("Bar/y.lua");
    std::string both = Refusal();
    EXPECT_NE(both.find("scripts/Bar: bundle \"lua_bar\""), std::string::npos) << both;
    EXPECT_NE(both.find("scripts/Foo: bundle \"lua_foo\""), std::string::npos) << both;
}

TEST_F(ScriptBundlePackerTest, FoldersDifferingInCaseShareABundleButMayNotCollide) {
    // Both folders map to lua_logic, since the key is in lower case, and their scripts are merged
    // into it.
    Script("Logic/Game.lua");
    Script("logic/Extra.lua");
    Pack();
    EXPECT_EQ(Entries("lua_logic"),
              (std::vector<std::string>{"Extra.lua.bytes", "Game.lua.bytes"}));

    // Now both folders hold a Game.lua, which would give two entries named Game.lua.bytes in one
    // bundle.
    Script("logic/Game.lua");
    std::string refusal = Refusal();
    EXPECT_NE(refusal.find("scripts/Logic/Game.lua and scripts/logic/Game.lua"), std::string::npos)
        << refusal;
}

// Every script that does not compile is named with its line, in one refusal.
TEST_F(ScriptBundlePackerTest, RefusesScriptsThatDoNotCompileNamingFileAndLine) {
    Script("Main.lua", "function Main()\n  print('x')\n");
    Script("Logic/Game.lua", "Game = {}\nGame.x = = 1\n");
    // A string in long brackets may span lines, so this script is valid and must not be named.
    Script("Logic/Fine.lua", "local s = [[\n]]\nreturn s\n");
    std::string refusal = Refusal();
    EXPECT_NE(refusal.find("scripts/Main.lua:3: 'end' expected (to close 'function' at line 1)"),
              std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("scripts/Logic/Game.lua:2: unexpected symbol near '='"),
              std::string::npos)
        << refusal;
    EXPECT_EQ(refusal.find("Fine.lua"), std::string::npos) << refusal;
}

TEST_F(ScriptBundlePackerTest, NoScriptsFolderPacksNothing) {
    // Creates the source without a scripts folder; nothing else in this fixture does so.
    std::filesystem::create_directories(Source());
    ScriptBundlePacker packer = Pack();
    EXPECT_EQ(packer.Summary(), "0 script bundles (0 scripts)");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out" / "StreamingAssets" / "lua"));
}

}  // namespace
}  // namespace tovrin::pack
