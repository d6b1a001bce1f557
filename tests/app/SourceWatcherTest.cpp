#include "app/SourceWatcher.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class SourceWatcherTest : public ::testing::Test {
  protected:
    // The tree the watcher starts from.
    fs::path WrittenTree() {
        tree.Write("scripts/Main.lua", "function Main() end\n");
        tree.Write("bundles/ui/Main/MainPanel.prefab.json", "{}");
        return tree.Path();
    }

    // Looks one interval after the last look.
    Strings Look() {
        now += SourceWatcher::kLookInterval;
        return watcher.Poll(now);
    }
    // A write the file system stamps later than the file's last one, however coarse its clock.
    void Rewrite(const std::string& relative, const std::string& text) {
        const auto before = fs::last_write_time(tree.Path() / relative);
        tree.Write(relative, text);
        fs::last_write_time(tree.Path() / relative, before + std::chrono::seconds(1));
    }

    test::TempDir tree;
    SourceWatcher watcher{WrittenTree()};
    SourceWatcher::TimePoint now = std::chrono::steady_clock::now();
};

TEST_F(SourceWatcherTest, ReportsChangesOnceTheTreeHasBeenQuietForOneLook) {
    EXPECT_EQ(Look(), Strings{});
    Rewrite("scripts/Main.lua", "function Main() end\n");  // the same size, a new time
    tree.Write("scripts/Logic/Game.lua", "Game = {}\n");
    EXPECT_EQ(Look(), Strings{}) << "maybe still being written";
    Rewrite("scripts/Logic/Game.lua", "Game = { more = true }\n");
    EXPECT_EQ(Look(), Strings{});
    EXPECT_EQ(Look(), (Strings{"scripts/Logic/Game.lua", "scripts/Main.lua"}));
    EXPECT_EQ(Look(), Strings{}) << "reported once";

    fs::remove(tree.Path() / "bundles/ui/Main/MainPanel.prefab.json");
    Look();
    EXPECT_EQ(Look(), Strings{"bundles/ui/Main/MainPanel.prefab.json"});
}

TEST_F(SourceWatcherTest, LooksNoMoreOftenThanItsInterval) {
    Look();
    tree.Write("scripts/New.lua", "");
    now += SourceWatcher::kLookInterval;
    EXPECT_EQ(watcher.Poll(now), Strings{});  // sees the change
    EXPECT_EQ(watcher.Poll(now + SourceWatcher::kLookInterval / 2), Strings{}) << "too soon";
    EXPECT_EQ(watcher.Poll(now + SourceWatcher::kLookInterval), Strings{"scripts/New.lua"});
}

}  // namespace
}  // namespace tovrin::app
