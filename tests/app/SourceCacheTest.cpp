/*
 * Packs a one-script source tree through SourceCache into a temporary cache and checks which pack
 * folders are left on disk. Editing the script and packing again shows that a folder's name
 * follows the content and that the folder passed to Pack survives the next pack. A script that
 * does not compile must leave the existing pack alone, and data paths are compared between trees.
 */
#include "app/SourceCache.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "pack/PackError.h"
#include "support/TempDir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

class SourceCacheTest : public ::testing::Test {
  protected:
    SourceCacheTest() { source.Write("scripts/Main.lua", "function Main() end\n"); }

    // Walks the tree folders under cache/sources and collects their pack folders by name. Call it
    // after a first Pack: directory_iterator throws if the sources folder does not exist.
    std::set<std::string> Packs() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(cache.Path() / "sources")) {
            for (const auto& pack : fs::directory_iterator(entry.path())) {
                if (pack.path().filename().string().starts_with("packed-"))
                    names.insert(pack.path().filename().string());
            }
        }
        return names;
    }

    test::TempDir source;
    test::TempDir cache;
    std::ostringstream notes;
};

TEST_F(SourceCacheTest, PacksAreNamedByTheirContentAndOnlyTheKeptOneOutlivesANewPack) {
    SourceCache sources(cache.Path(), source.Path());
    const fs::path first = sources.Pack(notes);
    EXPECT_TRUE(fs::exists(first / "StreamingAssets/lua/lua.zindle3d"));
    EXPECT_EQ(sources.Pack(notes), first) << "the same content, the same folder";

    source.Write("scripts/Main.lua", "function Main() print('two') end\n");
    const fs::path second = sources.Pack(notes, first);
    EXPECT_NE(second, first);
    EXPECT_EQ(Packs(), (std::set<std::string>{first.filename(), second.filename()}))
        << "the running game's pack is kept";
    source.Write("scripts/Main.lua", "function Main() print('three') end\n");
    const fs::path third = sources.Pack(notes, second);
    // The first pack was not the one passed to keep this time, so it is gone.
    EXPECT_EQ(Packs(), (std::set<std::string>{second.filename(), third.filename()}));

    // Back to the first content: its digest names its folder again.
    source.Write("scripts/Main.lua", "function Main() end\n");
    EXPECT_EQ(sources.Pack(notes).filename(), first.filename());
}

TEST_F(SourceCacheTest, AChangeThatDoesNotPackLeavesThePacksThereWere) {
    SourceCache sources(cache.Path(), source.Path());
    const fs::path packed = sources.Pack(notes);
    // The unclosed parameter list is a syntax error, so this Pack throws and the pack made before
    // it must stay whole.
    source.Write("scripts/Main.lua", "function Main(\n");
    EXPECT_THROW(sources.Pack(notes, packed), pack::PackError);
    EXPECT_EQ(Packs(), std::set<std::string>{packed.filename()});
    EXPECT_TRUE(fs::exists(packed / "StreamingAssets/files.txt"));
}

TEST_F(SourceCacheTest, EachTreeHasAPersistentDataPathOfItsOwnUnderTheCache) {
    test::TempDir other;
    const SourceCache one(cache.Path(), source.Path());
    // The ".." leads back from scripts to the tree itself: another spelling of the same folder
    // must not get a second data path.
    const SourceCache same(cache.Path(), source.Path() / "scripts" / "..");
    const SourceCache two(cache.Path(), other.Path());
    EXPECT_EQ(one.PersistentData(), same.PersistentData());
    EXPECT_NE(one.PersistentData(), two.PersistentData());
    EXPECT_EQ(one.PersistentData().parent_path().parent_path(), cache.Path() / "sources");
}

}  // namespace
}  // namespace tovrin::app
