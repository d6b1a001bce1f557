/*
 * Checks that the lists of open bundles, held resources and cached fetches belong to the engine
 * and go away with it. The one test fills all three inside a scope, lets the engine be destroyed
 * there, and looks for leftovers first with no engine and then under a second one.
 */
#include "platform/resource/AssetStore.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/resource/AssetBundle.h"
#include "platform/resource/BundleFetch.h"
#include "platform/resource/Resources.h"
#include "platform/resource/TextAsset.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "support/AssetFixtures.h"

namespace zindle {
namespace {

// What one engine loaded is gone with it: the next engine starts with nothing listed, held or
// cached, however the first one left things.
TEST(AssetStoreTest, DestroyingTheEngineForgetsItsBundlesResourcesAndCache) {
    tovrin::test::TempDir dir;
    tovrin::test::PackedContent content(dir);
    content.Add("bundles/Words/hello.txt", "hello");
    content.Add("resources/Note.txt", "a note");
    content.Pack();
    // Serves as a cache key only: it is not computed from the packed file, and the fetch succeeds
    // all the same.
    const Hash128 hash = *Hash128::Parse("00112233445566778899aabbccddeeff");

    std::shared_ptr<AssetBundle> opened;
    std::shared_ptr<TextAsset> note;
    {
        Engine engine;
        Application::Install(engine).setDataPath(content.Out().string());
        auto fetch = BundleCache::Fetch(content.Address("words.zindle3d"), hash);
        engine.Step();
        opened = fetch->assetBundle();
        ASSERT_NE(opened, nullptr);
        note = Resources::Load<TextAsset>("Note");
        ASSERT_NE(note, nullptr);
        Resources::KeepUntilUnused(opened->LoadAsset<TextAsset>("hello"));
        EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
        EXPECT_EQ(BundleCache::CachedCount(), 1u);
        // The two are Note, held by loading it, and hello, held by the explicit call.
        EXPECT_EQ(Resources::HeldCount(), 2u);
    }
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty()) << "no engine runs";

    Engine next;
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // The shared pointer keeps the old bundle object alive, so its name can still be read although
    // the bundle is no longer listed.
    EXPECT_EQ(AssetBundle::FindLoaded(opened->GetName()), nullptr);
    EXPECT_EQ(BundleCache::CachedCount(), 0u);
    EXPECT_EQ(Resources::HeldCount(), 0u);
    EXPECT_EQ(note->text(), "a note") << "assets others hold stay alive";
}

}  // namespace
}  // namespace zindle
