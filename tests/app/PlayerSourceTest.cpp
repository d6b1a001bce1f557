// The player on a content source tree (tovrin SRC), as a script author runs it: the real binary,
// a small tree in a temporary folder and a cache of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/graphics/Texture2D.h"
#include "support/ContentFixture.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

namespace fs = std::filesystem;

// A game that counts its runs in a stored setting and logs its edition; `ending` runs after.
std::string GameScript(int edition, const std::string& ending = "") {
    // The run number shows whether stored settings survived between runs, and the edition shows
    // which script text was executed: GameScript(2) on a third run logs "edition 2, run 3".
    // `ending` is spliced in before the closing "end", so it runs inside OnInitOK.
    return "Game = {}\n"
           "function Game.OnInitOK()\n"
           "    local runs = ZindleEngine.StoredSettings.GetInt('Runs', 0) + 1\n"
           "    ZindleEngine.StoredSettings.SetInt('Runs', runs)\n"
           "    Quellan.Util.Log('edition " +
           std::to_string(edition) + ", run ' .. runs)\n" + ending + "end\n";
}

class PlayerSourceTest : public ::testing::Test {
  protected:
    PlayerSourceTest() {
        content.Write("scripts/Main.lua", "function Main() end\n");
        content.Write("scripts/Version.lua",
                      "Version = { GetVersion = function() return 4 end }\n");
        content.Write("scripts/Logic/Game.lua", GameScript(1));
    }

    // XDG_CACHE_HOME points the player at this fixture's own folder, so packs and settings from
    // one test cannot reach another test or the user's cache.
    std::string Player(const std::string& arguments) const {
        return "env XDG_CACHE_HOME=" + Quoted(cache.Str()) + " " + Quoted(kPlayer) + " " +
               arguments;
    }
    CommandResult Play(const std::string& extra) const {
        return RunCommand(Player(Quoted(content.Source().Str()) + " --headless " + extra));
    }
    // Adds 1 for each name that starts with "packed-", over the folders of all trees. The iterator
    // throws if the sources folder is missing, so call this after a run that created it.
    int Packs() const {
        int count = 0;
        for (const auto& tree : fs::directory_iterator(cache.Path() / "Tovrin/sources")) {
            for (const auto& entry : fs::directory_iterator(tree.path())) {
                count += entry.path().filename().string().starts_with("packed-");
            }
        }
        return count;
    }

    ContentFixture content;
    TempDir cache;
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Moves on by one character, so overlapping matches count too: "aa" occurs twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(PlayerSourceTest, ATreeRunsFromTheCacheAndIsUnpackedAgainWhenItsPackChanges) {
    auto first = Play("--frames 30");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("edition 1, run 1"), std::string::npos) << first.out;
    EXPECT_GT(Occurrences(first.out, "正在解包文件:>"), 0u);
    EXPECT_TRUE(fs::exists(cache.Path() / "Tovrin/sources"));

    auto second = Play("--frames 30");
    EXPECT_NE(second.out.find("edition 1, run 2"), std::string::npos) << second.out;
    EXPECT_EQ(Occurrences(second.out, "正在解包文件:>"), 0u)
        << "the same pack, the same data folder";

    // Run 3 under edition 2 shows that a new pack replaces the unpacked scripts but leaves the
    // stored settings alone.
    content.Write("scripts/Logic/Game.lua", GameScript(2));
    auto edited = Play("--frames 30");
    EXPECT_NE(edited.out.find("edition 2, run 3"), std::string::npos) << edited.out;
    EXPECT_GT(Occurrences(edited.out, "正在解包文件:>"), 0u);
    EXPECT_EQ(Packs(), 1);

    content.Write("scripts/Logic/Game.lua", "Game = {\n");
    auto broken = Play("--frames 30");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("scripts/Logic/Game.lua:2:"), std::string::npos) << broken.err;
}

TEST_F(PlayerSourceTest, PackedContentEditedUnderTheSameVersionIsNamedAndFreshUnpacksIt) {
    TempDir data;
    content.Pack();
    const std::string run =
        Player("--headless --frames 30 --app-data " + Quoted(content.AppData().Str()) +
               " --data-dir " + Quoted(data.Str()));
    ASSERT_EQ(RunCommand(run).exitCode, 0);
    // Version.lua still returns 4, so the version does not tell this pack from the first. The next
    // run keeps playing edition 1 from the data folder and hints at --fresh once.
    content.Write("scripts/Logic/Game.lua", GameScript(2));
    content.Pack();
    auto kept = RunCommand(run);
    EXPECT_NE(kept.out.find("edition 1, run 2"), std::string::npos) << kept.out;
    EXPECT_EQ(Occurrences(kept.err, "start with --fresh"), 1u) << kept.err;

    // The run count goes on to 3, so --fresh unpacks the content again without clearing the stored
    // settings.
    auto fresh = RunCommand(run + " --fresh");
    EXPECT_NE(fresh.out.find("edition 2, run 3"), std::string::npos) << fresh.out;
    EXPECT_EQ(fresh.err.find("--fresh"), std::string::npos) << fresh.err;
}

// Waits, up to a bound, until the file holds `part`; returns its text.
std::string WaitForLine(const fs::path& file, const std::string& part) {
    // On a timeout the last text read is returned, so callers check it themselves. An empty `part`
    // matches at once, which makes WaitForLine(log, "") a plain read of the file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        // Opened anew on each pass, because another process is still writing the file.
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (text.find(part) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
}

// Watching runs on the wall clock, so the test edits the tree while the player runs. The last
// edition quits a moment after it starts, while a change that does not pack shows over it.
TEST_F(PlayerSourceTest, WatchRestartsOnAChangeAndShowsOneThatDoesNotPackOverTheRunningGame) {
    TempDir out;
    const fs::path log = out.Path() / "log";
    // RunCommand blocks until the player exits, hence the thread; a deferred launch would not
    // start the player before get(). The future is declared after `out` and `log`, so if an
    // assertion returns early it waits for the player before they are destroyed, and --seconds 30
    // bounds that wait. Output goes to the log file so that it can be read during the run.
    auto run = std::async(std::launch::async, [&] {
        return RunCommand(Player(
            Quoted(content.Source().Str()) + " --headless --watch --seconds 30 --screenshot " +
            Quoted(out.Str() + "/end.png") + " >" + Quoted(log.string()) + " 2>&1"));
    });
    // Edition 1 has to be running before the edit, or the player might pack edition 2 first and
    // have nothing to restart.
    ASSERT_NE(WaitForLine(log, "edition 1, run 1").find("edition 1"), std::string::npos);
    // The wait of 2 before quitting leaves time to write the broken script and have it noticed
    // while this edition still runs.
    content.Write("scripts/Logic/Game.lua", GameScript(2,
                                                       "    coroutine.start(function()\n"
                                                       "        coroutine.wait(2)\n"
                                                       "        ZindleEngine.Application.Quit()\n"
                                                       "    end)\n"));
    ASSERT_NE(WaitForLine(log, "edition 2, run 2").find("edition 2"), std::string::npos);
    content.Write("scripts/Logic/Game.lua", "Game = {\n");
    const auto result = run.get();
    ASSERT_EQ(result.exitCode, 0) << WaitForLine(log, "");
    const std::string text = WaitForLine(log, "");
    // Two initialisations, one at the start and one after edition 2, leave none for the broken
    // script.
    EXPECT_EQ(Occurrences(text, "Watch: restarting the game on the new content"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "Initialize OK!!!"), 2u) << "no restart on the broken change";
    EXPECT_NE(text.find("the change does not pack"), std::string::npos) << text;
    EXPECT_NE(text.find("scripts/Logic/Game.lua:2:"), std::string::npos) << text;

    std::ifstream png(out.Path() / "end.png", std::ios::binary);
    auto picture = zindle::Texture2D::DecodePng(
        std::string(std::istreambuf_iterator<char>(png), {}), "end.png");
    ASSERT_NE(picture, nullptr);
    // A black pixel fails this check, since 0 is not greater than 2 * 0.
    const zindle::Rgba8 band = picture->GetPixel(5, 5);
    EXPECT_GT(band.r, 2 * band.g) << "the overlay's red band is on screen";
}

}  // namespace
}  // namespace tovrin::test
