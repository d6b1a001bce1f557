#include "assets/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scene/Scene.h"
#include "support/AssetFixtures.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using zindle::LogLevel;

// Bundles packed by the real packer and placed in the data folder, as an extraction leaves
// them; the manager loads from there.
class ResourceManagerTest : public test::SystemFixture {
  protected:
    ResourceManagerTest() : packed(work) { test::AssetHolder::Register(); }

    void Pack() {
        packed.Pack();
        fs::copy(packed.StreamingAssets(), persistentData.Path() / "tovrin",
                 fs::copy_options::recursive);
        manager = MakeHostObject()->AddComponent<ResourceManager>();
    }
    void Initialize() {
        bool ready = false;
        manager->Initialize("StreamingAssets", [&] { ready = true; });
        engine().RunUntil([&] { return ready; }, 20);
        ASSERT_TRUE(ready);
    }
    int Count(const std::string& path) {
        auto* info = manager->GetLoadedAssetBundle(path);
        return info ? info->m_ReferencedCount : -100;
    }
    bool Registered(const std::string& path) {
        return manager->GetLoadedAssetBundle(path) != nullptr;
    }
    void Frames(int count) { engine().RunFrames(count); }

    test::TempDir work;
    test::PackedContent packed;
    zindle::Handle<ResourceManager> manager;
};

TEST_F(ResourceManagerTest, NamesResolveByShortNameFullNameOrFolderPath) {
    packed.Add("bundles/a/bag/Thing.prefab.json", test::HolderPrefab("Thing", "texture", "null"));
    packed.Add("bundles/b/bag/Other.prefab.json", test::HolderPrefab("Other", "texture", "null"));
    Pack();
    // Before the manifest only the manifest itself and names with "/" resolve.
    EXPECT_EQ(manager->GetRealAssetPath("ui/Bag"), "ui/bag.zindle3d");
    EXPECT_FALSE(manager->GetRealAssetPath("Bag"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetRealAssetPath Error:>>bag.zindle3d"));
    Initialize();
    EXPECT_EQ(manager->GetRealAssetPath("Bag"), "a/bag.zindle3d");
    EXPECT_EQ(manager->GetRealAssetPath("bag.zindle3d"), "a/bag.zindle3d");
    EXPECT_EQ(manager->GetRealAssetPath("StreamingAssets"), "StreamingAssets");
}

TEST_F(ResourceManagerTest, RequestsInOneFrameShareOneLoadAndAreServedInOrder) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    Initialize();
    std::vector<std::string> calls;
    manager->LoadTemplate("Bag", "BagPanel", [&](const ResourceManager::Assets& assets) {
        calls.push_back("first:" + assets.at(0)->GetName());
    });
    manager->LoadTemplate(
        "Bag", std::vector<std::string>{"BagPanel", "Missing"},
        [&](const ResourceManager::Assets& assets) {
            calls.push_back("second:" + std::to_string(assets.size()) + (assets.at(1) ? "+" : "-"));
        });
    EXPECT_TRUE(manager->HasPendingRequests("ui/bag.zindle3d"));
    EXPECT_TRUE(calls.empty());  // loads finish on later frames
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:BagPanel", "second:2-"}));
    EXPECT_EQ(Count("ui/bag.zindle3d"), 2);
    EXPECT_FALSE(manager->HasPendingRequests("ui/bag.zindle3d"));
}

TEST_F(ResourceManagerTest, DependenciesLoadFirstAndUnloadWithTheirDependent) {
    packed.Add("bundles/d/Dot.png", test::SolidPng(2, 2, {255, 0, 0, 255}));
    packed.Add("bundles/a/Panel.prefab.json",
               test::HolderPrefab("Panel", "texture", R"({"asset": "Dot", "bundle": "d"})"));
    Pack();
    Initialize();
    int served = 0;
    manager->LoadTemplate("a", "Panel", [&](const ResourceManager::Assets& assets) {
        ASSERT_TRUE(assets.at(0));
        ++served;
    });
    Frames(10);
    ASSERT_EQ(served, 1);
    EXPECT_EQ(Count("d.zindle3d"), 0);
    EXPECT_EQ(Count("a.zindle3d"), 1);

    log.Clear();
    manager->UnloadAssetBundle("a", false);
    EXPECT_FALSE(Registered("a.zindle3d"));
    EXPECT_FALSE(Registered("d.zindle3d"));
    EXPECT_EQ(log.Count(" has been unloaded successfully"), 2);  // the manifest bundle stays
    EXPECT_TRUE(log.Contains("3 assetbundle(s) in memory before unloading a.zindle3d"));
    EXPECT_TRUE(log.Contains("1 assetbundle(s) in memory after unloading a.zindle3d"));
}

TEST_F(ResourceManagerTest, ADependentHeldTwiceKeepsOneReferenceButItsDependencyGoes) {
    packed.Add("bundles/d/Dot.png", test::SolidPng(2, 2, {0, 255, 0, 255}));
    packed.Add("bundles/a/Panel.prefab.json",
               test::HolderPrefab("Panel", "texture", R"({"asset": "Dot", "bundle": "d"})"));
    Pack();
    Initialize();
    manager->LoadTemplate("a", "Panel", [](const auto&) {});
    Frames(10);
    manager->LoadTemplate("a", "Panel", [](const auto&) {});
    Frames(10);
    ASSERT_EQ(Count("a.zindle3d"), 2);
    manager->UnloadAssetBundle("a", false);
    EXPECT_EQ(Count("a.zindle3d"), 1);
    EXPECT_FALSE(Registered("d.zindle3d"));
    // The dependency record is forgotten: a stays available without d.
    EXPECT_TRUE(Registered("a.zindle3d"));
}

TEST_F(ResourceManagerTest, UnloadWhileARequestIsPendingKeepsTheBundle) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    Initialize();
    manager->LoadTemplate("Bag", "BagPanel", [](const auto&) {});
    Frames(10);
    ASSERT_EQ(Count("ui/bag.zindle3d"), 1);
    manager->LoadTemplate("Bag", "BagPanel", [](const auto&) {});
    manager->UnloadAssetBundle("Bag", true);
    EXPECT_TRUE(Registered("ui/bag.zindle3d"));
    EXPECT_EQ(Count("ui/bag.zindle3d"), 0);
}

TEST_F(ResourceManagerTest, FailuresDropRequestsWithoutCallbacks) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    int calls = 0;
    manager->LoadTemplate("Bag", "BagPanel", [&](const auto&) { ++calls; });  // before the manifest
    Initialize();
    fs::remove(persistentData.Path() / "tovrin/ui/bag.zindle3d");
    manager->LoadTemplate("ui/bag", "BagPanel", [&](const auto&) { ++calls; });
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnLoadAsset--->>>ui/bag.zindle3d"));
    EXPECT_FALSE(manager->HasPendingRequests("ui/bag.zindle3d"));
}

TEST_F(ResourceManagerTest, AMissingManifestNeverCallsTheBoot) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    fs::remove(persistentData.Path() / "tovrin/StreamingAssets");
    bool ready = false;
    manager->Initialize("StreamingAssets", [&] { ready = true; });
    Frames(10);
    EXPECT_FALSE(ready);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnLoadAsset--->>>StreamingAssets"));
}

}  // namespace
}  // namespace tovrin
