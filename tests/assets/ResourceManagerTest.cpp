/*
 * Drives ResourceManager against real bundles: a test adds content, packs it, loads the manifest
 * and then requests templates, running engine frames until the callbacks come. The order matters,
 * since content added after Pack is not in the bundles and short names resolve only once the
 * manifest is loaded. Results are read from the callbacks, the reference counts of the registered
 * bundles and the captured log. The tests cover sharing, dependencies, chains and cycles,
 * unloading in both modes, and requests that fail or are dropped.
 */
#include "assets/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/resource/BundleArchive.h"
#include "platform/resource/BundleFetch.h"
#include "platform/resource/BundleWriter.h"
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
    // packed works inside the work folder, so work is declared before it. The holder type is
    // registered here, ahead of the prefabs that use it.
    ResourceManagerTest() : packed(work) { test::AssetHolder::Register(); }

    // Call this once, after the last Add. The manager is created only when the bundles lie in the
    // data folder, so tests that damage or remove a bundle do so after this call.
    void Pack() {
        packed.Pack();
        fs::copy(packed.StreamingAssets(), persistentData.Path() / "tovrin",
                 fs::copy_options::recursive);
        manager = MakeHostObject()->AddComponent<ResourceManager>();
    }
    // Loading the manifest takes several frames, so the engine runs until the callback comes, 20
    // frames at most. A failed ASSERT here leaves only this helper, not the test that called it.
    void Initialize() {
        bool ready = false;
        manager->Initialize("StreamingAssets", [&] { ready = true; });
        engine().RunUntil([&] { return ready; }, 20);
        ASSERT_TRUE(ready);
    }
    // A registered bundle can have a count of 0, when it is held only as a dependency. An
    // unregistered one therefore gives -100, which cannot be mistaken for that.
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

// Two bundles share the short name bag, and the lookup settles on a/bag. Names are matched without
// regard to case and with or without the extension, while the manifest's own name is returned as
// it is.
TEST_F(ResourceManagerTest, NamesResolveByShortNameFullNameOrFolderPath) {
    packed.Add("bundles/a/bag/Thing.prefab.json", test::HolderPrefab("Thing", "texture", "null"));
    packed.Add("bundles/b/bag/Other.prefab.json", test::HolderPrefab("Other", "texture", "null"));
    Pack();
    // Before the manifest only the manifest itself and names with "/" resolve.
    EXPECT_EQ(manager->GetRealAssetPath("ui/Bag"), "ui/bag.zindle3d");
    // A short name needs the manifest to find its folder, so until then it gives no path and logs
    // an error.
    EXPECT_FALSE(manager->GetRealAssetPath("Bag"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetRealAssetPath Error:>>bag.zindle3d"));
    Initialize();
    EXPECT_EQ(manager->GetRealAssetPath("Bag"), "a/bag.zindle3d");
    EXPECT_EQ(manager->GetRealAssetPath("bag.zindle3d"), "a/bag.zindle3d");
    EXPECT_EQ(manager->GetRealAssetPath("StreamingAssets"), "StreamingAssets");
}

TEST_F(ResourceManagerTest, BundleNamesThatLeaveTheDataFolderAreRefused) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    // A real bundle beside the data folder, and one at the root of the temporary folder.
    const fs::path data = persistentData.Path() / "tovrin";
    // These copies are valid bundles at the places the names below point to, so a load that got
    // out of the folder would succeed and be noticed, instead of failing for want of a file.
    fs::copy_file(data / "ui/bag.zindle3d", persistentData.Path() / "outside.zindle3d");
    fs::copy_file(data / "ui/bag.zindle3d", work.Path() / "far.zindle3d");
    Initialize();
    const std::string far = (work.Path() / "far").string();
    // Covers a plain step up, a step up hidden behind a folder, the same in mixed case with the
    // extension, an absolute path and a name with a control character.
    const std::string names[] = {"../outside", "ui/../../outside", "UI/../../Outside.zindle3d", far,
                                 std::string("ui/\x01") + "bag"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the error found below belongs to this name and not to an
        // earlier one.
        log.Clear();
        int served = 0;
        manager->LoadTemplate(name, "BagPanel", [&](const ResourceManager::Assets&) { ++served; });
        Frames(10);
        EXPECT_EQ(served, 0);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "skipping a bundle name that leaves its folder: "))
            << ::testing::PrintToString(log.Texts());
    }
    // Checks the process-wide list rather than the manager's own, so a bundle opened but not
    // registered would show up too.
    EXPECT_EQ(zindle::AssetBundle::GetAllLoadedAssetBundles().size(), 1u) << "the manifest alone";
    // A folder path that stays inside still loads.
    int served = 0;
    manager->LoadTemplate("ui/Bag", "BagPanel", [&](const ResourceManager::Assets& assets) {
        // Adds 1 only if the template is really there; a callback with a null asset would leave
        // the count at 0.
        served += assets.at(0) != nullptr;
    });
    Frames(10);
    EXPECT_EQ(served, 1);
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
    // A list request keeps one slot per name: the missing one arrives as null, so two names give
    // size 2 and the mark "-".
    manager->LoadTemplate(
        "Bag", std::vector<std::string>{"BagPanel", "Missing"},
        [&](const ResourceManager::Assets& assets) {
            calls.push_back("second:" + std::to_string(assets.size()) + (assets.at(1) ? "+" : "-"));
        });
    EXPECT_TRUE(manager->HasPendingRequests("ui/bag.zindle3d"));
    EXPECT_TRUE(calls.empty());  // loads finish on later frames
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:BagPanel", "second:2-"}));
    // References count requests, not assets: one single request and one list of two names make 2.
    EXPECT_EQ(Count("ui/bag.zindle3d"), 2);
    EXPECT_FALSE(manager->HasPendingRequests("ui/bag.zindle3d"));
}

// Panel's texture field points into bundle d, so requesting a alone has to bring in d as well, or
// the template would come without its picture.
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
    // Nobody asked for d itself, so its own count stays 0; what keeps it loaded is a, which
    // depends on it.
    EXPECT_EQ(Count("d.zindle3d"), 0);
    EXPECT_EQ(Count("a.zindle3d"), 1);

    log.Clear();
    // Releasing the last reference to a also drops d. In memory before are a, d and the manifest,
    // 3 in all; afterwards the manifest alone.
    manager->UnloadAssetBundle("a", false);
    EXPECT_FALSE(Registered("a.zindle3d"));
    EXPECT_FALSE(Registered("d.zindle3d"));
    EXPECT_EQ(log.Count(" has been unloaded successfully"), 2);  // the manifest bundle stays
    EXPECT_TRUE(log.Contains("3 assetbundle(s) in memory before unloading a.zindle3d"));
    EXPECT_TRUE(log.Contains("1 assetbundle(s) in memory after unloading a.zindle3d"));
}

// The second request finds a loaded and still adds a reference, so two unloads are needed. After
// the first the count is 1 and d must stay; only the second lets both go.
TEST_F(ResourceManagerTest, ADependencyStaysWhileItsDependentIsHeld) {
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
    EXPECT_TRUE(Registered("d.zindle3d"));
    manager->UnloadAssetBundle("a", false);
    EXPECT_FALSE(Registered("a.zindle3d"));
    EXPECT_FALSE(Registered("d.zindle3d"));
}

// Bundle b<depth> holds a template whose field names the template of b<depth-1>, and so on
// down to b1, whose template shows the picture in b0.
void AddChain(test::PackedContent& packed, int depth) {
    packed.Add("bundles/b0/Dot.png", test::SolidPng(2, 2, {0, 0, 255, 255}));
    packed.Add("bundles/b1/T1.prefab.json",
               test::HolderPrefab("T1", "texture", R"({"asset": "Dot", "bundle": "b0"})"));
    // Starts at 2 because b1 is the special case above, holding a texture instead of a template.
    for (int level = 2; level <= depth; ++level) {
        const std::string below = std::to_string(level - 1);
        // The raw strings are split around the number below: for level 3 the reference reads
        // {"asset": "T2", "bundle": "b2"}.
        packed.Add(
            "bundles/b" + std::to_string(level) + "/T" + std::to_string(level) + ".prefab.json",
            test::HolderPrefab("T" + std::to_string(level), "prefab",
                               R"({"asset": "T)" + below + R"(", "bundle": "b)" + below + R"("})"));
    }
}

// Inherits the whole fixture, so a parameter only changes the length of the chain.
class DependencyChainTest : public ResourceManagerTest,
                            public ::testing::WithParamInterface<int> {};

// Requests only the top of the chain. Depth 3 gives the bundles b0 to b3, where b3 counts the one
// request and the three below it stay at 0.
TEST_P(DependencyChainTest, LoadsWholeAndUnloadsWhole) {
    const int depth = GetParam();
    AddChain(packed, depth);
    Pack();
    Initialize();
    const std::string top = "b" + std::to_string(depth);
    int served = 0;
    manager->LoadTemplate(top, "T" + std::to_string(depth),
                          [&](const ResourceManager::Assets& assets) {
                              EXPECT_TRUE(assets.at(0));
                              ++served;
                          });
    // More frames than the short tests use, since a chain of bundles has to load before the
    // callback comes.
    Frames(20);
    ASSERT_EQ(served, 1);
    for (int level = 0; level < depth; ++level) {
        EXPECT_EQ(Count("b" + std::to_string(level) + ".zindle3d"), 0) << level;
    }
    EXPECT_EQ(Count(top + ".zindle3d"), 1);

    log.Clear();
    manager->UnloadAssetBundle(top, true);
    // The chain has depth + 1 bundles, as it starts at b0; the manifest makes depth + 2 in memory
    // before the unload. For depth 3 that is 4 unloaded, 5 before and 1 after.
    EXPECT_EQ(log.Count(" has been unloaded successfully"), depth + 1);
    EXPECT_TRUE(log.Contains(std::to_string(depth + 2) +
                             " assetbundle(s) in memory before unloading " + top + ".zindle3d"));
    EXPECT_TRUE(log.Contains("1 assetbundle(s) in memory after unloading " + top + ".zindle3d"));
}

// Depth 2 is the shortest chain with a template naming another; 3 and 5 show that dependencies of
// dependencies are followed further down.
INSTANTIATE_TEST_SUITE_P(Depths, DependencyChainTest, ::testing::Values(2, 3, 5));

// a and e both show the picture of the bundle b.
class SharedDependencyTest : public ResourceManagerTest {
  protected:
    // Packs and loads the manifest here, so the tests below start with a manager ready for short
    // names.
    void SetUp() override {
        packed.Add("bundles/b/Dot.png", test::SolidPng(2, 2, {255, 255, 0, 255}));
        packed.Add("bundles/b/Mark.prefab.json", test::HolderPrefab("Mark", "texture", "null"));
        packed.Add("bundles/a/A.prefab.json",
                   test::HolderPrefab("A", "texture", R"({"asset": "Dot", "bundle": "b"})"));
        packed.Add("bundles/e/E.prefab.json",
                   test::HolderPrefab("E", "texture", R"({"asset": "Dot", "bundle": "b"})"));
        Pack();
        Initialize();
    }
    // The picture the template's holder shows.
    static std::shared_ptr<zindle::Texture2D> PictureOf(const ResourceManager::Assets& assets) {
        // A null asset or one that is no scene object gives a null picture. A template that passes
        // the cast is expected to carry an AssetHolder.
        auto object = std::dynamic_pointer_cast<zindle::SceneObject>(assets.at(0));
        return object ? object->GetComponent<test::AssetHolder>()->texture : nullptr;
    }
};

// All three requests are made before a frame runs, so b is still loading when a and e need it.
// They have to wait for that load instead of starting another or failing.
TEST_F(SharedDependencyTest, ADependencyLoadingForAnotherRequestIsWaitedFor) {
    std::vector<std::string> calls;
    auto record = [&](const ResourceManager::Assets& assets) {
        calls.push_back(assets.at(0) ? assets.at(0)->GetName() : "-");
    };
    // b's own request starts its loader; a and e find it loading.
    manager->LoadTemplate("b", "Mark", record);
    manager->LoadTemplate("a", "A", record);
    manager->LoadTemplate("e", "E", record);
    Frames(20);
    // The order in which different bundles finish is not part of what is tested, so the names are
    // sorted first.
    std::ranges::sort(calls);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "E", "Mark"}));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "OnLoadAsset--->>>"));
    // Only b's own request counts here; a and e use it as a dependency and add nothing to this
    // number.
    EXPECT_EQ(Count("b.zindle3d"), 1);
    EXPECT_EQ(zindle::AssetBundle::GetAllLoadedAssetBundles().size(), 4u);  // with the manifest
}

// The two loads are separated by frames, so e finds b already loaded. The shared pointers keep the
// C++ objects alive, which allows IsDestroyed to be asked after the unload.
TEST_F(SharedDependencyTest, ThoroughUnloadsDestroyOnlyWhatNoLoadedBundleNeeds) {
    std::shared_ptr<zindle::Texture2D> pictureOfA, pictureOfE;
    manager->LoadTemplate("a", "A", [&](const auto& assets) { pictureOfA = PictureOf(assets); });
    Frames(20);
    manager->LoadTemplate("e", "E", [&](const auto& assets) { pictureOfE = PictureOf(assets); });
    Frames(20);
    ASSERT_TRUE(pictureOfA && pictureOfE);
    // Both templates show the very same texture object, so destroying it along with a would blank
    // e as well.
    ASSERT_EQ(pictureOfA, pictureOfE);

    manager->UnloadAssetBundle("a", true);
    EXPECT_FALSE(Registered("a.zindle3d"));
    EXPECT_TRUE(Registered("b.zindle3d"));  // e still shows it
    EXPECT_FALSE(pictureOfE->IsDestroyed());
    manager->UnloadAssetBundle("e", true);
    EXPECT_FALSE(Registered("b.zindle3d"));
    EXPECT_TRUE(pictureOfE->IsDestroyed());
}

// Both rounds unregister the bundles; the flag decides only whether the loaded template and its
// picture are destroyed. The second round loads afresh after the first has let go of a and b.
TEST_F(SharedDependencyTest, AnUnloadThatIsNotThoroughKeepsTheLoadedAssets) {
    for (bool isThorough : {false, true}) {
        SCOPED_TRACE(isThorough);
        std::shared_ptr<zindle::Object> templ;
        std::shared_ptr<zindle::Texture2D> picture;
        manager->LoadTemplate("a", "A", [&](const auto& assets) {
            templ = assets.at(0);
            picture = PictureOf(assets);
        });
        Frames(20);
        ASSERT_TRUE(templ && picture);
        manager->UnloadAssetBundle("a", isThorough);
        EXPECT_FALSE(Registered("b.zindle3d"));
        EXPECT_EQ(templ->IsDestroyed(), isThorough);
        EXPECT_EQ(picture->IsDestroyed(), isThorough);
    }
}

// The callback adds requests for the bundle being served, so the list grows while it is walked.
// Those requests have to be served after the current one, in order, and not be lost.
TEST_F(SharedDependencyTest, CallbacksThatAskForMoreAreServedInTheSamePass) {
    for (int appended : {1, 2}) {
        SCOPED_TRACE(appended);
        std::vector<std::string> calls;
        manager->LoadTemplate("a", "A", [&](const ResourceManager::Assets& assets) {
            calls.push_back("one:" + assets.at(0)->GetName());
            for (int i = 0; i < appended; ++i) {
                // i is captured by value because the loop has ended by the time this callback
                // runs; calls is taken by reference and lives until the end of the round.
                manager->LoadTemplate("a", std::vector<std::string>{"A", "Missing"},
                                      [&, i](const ResourceManager::Assets& more) {
                                          calls.push_back("list" + std::to_string(i) + ":" +
                                                          more.at(0)->GetName() +
                                                          (more.at(1) ? "+" : "-"));
                                      });
            }
        });
        Frames(20);
        std::vector<std::string> expected{"one:A"};
        for (int i = 0; i < appended; ++i) expected.push_back("list" + std::to_string(i) + ":A-");
        EXPECT_EQ(calls, expected);
        // One reference for the outer request and one for each added: 2 in the first round, 3 in
        // the second.
        EXPECT_EQ(Count("a.zindle3d"), 1 + appended);
        EXPECT_FALSE(manager->HasPendingRequests("a.zindle3d"));
        // Releases as many references as were taken, so the next round starts with a unloaded.
        for (int i = 0; i <= appended; ++i) manager->UnloadAssetBundle("a", false);
        ASSERT_FALSE(Registered("a.zindle3d"));
    }
}

// The first callback tries to unload b while a, loaded from it, still has a request waiting. b has
// to stay, or the second callback would get a destroyed picture.
TEST_F(SharedDependencyTest, ACallbackUnloadingADependencyDropsNoLaterRequest) {
    int served = 0;
    manager->LoadTemplate("a", "A", [&](const auto&) {
        ++served;
        manager->UnloadAssetBundle("b", true);
    });
    manager->LoadTemplate("a", "A", [&](const auto& assets) {
        EXPECT_TRUE(PictureOf(assets) && !PictureOf(assets)->IsDestroyed());
        ++served;
    });
    Frames(20);
    EXPECT_EQ(served, 2);
    EXPECT_EQ(Count("a.zindle3d"), 2);
    EXPECT_TRUE(Registered("b.zindle3d"));
}

// Each bundle names the other as its dependency, so a loader that waited for dependencies without
// noticing the loop would never finish.
TEST_F(ResourceManagerTest, BundlesThatDependOnEachOtherLoadWithoutWaitingForever) {
    packed.Add("bundles/a/A.prefab.json", test::HolderPrefab("A", "texture", "null"));
    packed.Add("bundles/b/B.prefab.json", test::HolderPrefab("B", "texture", "null"));
    Pack();
    // The packer refuses cycles; a manifest in the data folder may still hold one.
    const fs::path manifestBundle = persistentData.Path() / "tovrin/StreamingAssets";
    // Takes the manifest the packer wrote and changes only the dependency lists, so the rest of it
    // stays as the manager expects.
    auto manifest =
        nlohmann::json::parse(*zindle::BundleArchive::OpenFile(manifestBundle)
                                   ->ReadEntry(zindle::AssetBundleManifest::kEntryName));
    for (auto& bundle : manifest["bundles"]) {
        // With just two bundles in the manifest, the other one is b for a and a for b, which
        // closes the loop.
        const std::string other = bundle["name"] == "a.zindle3d" ? "b.zindle3d" : "a.zindle3d";
        bundle["dependencies"] = bundle["allDependencies"] = nlohmann::json::array({other});
    }
    // Writes the bundle again with its info entry as well as the manifest; the manager loads it in
    // Initialize, so the rewrite has to come first.
    zindle::BundleWriter writer;
    writer.AddEntry(std::string(zindle::AssetBundle::kInfoEntry), R"({"name":"StreamingAssets"})");
    writer.AddEntry(std::string(zindle::AssetBundleManifest::kEntryName), manifest.dump());
    writer.WriteTo(manifestBundle);
    Initialize();

    int served = 0;
    manager->LoadTemplate("a", "A", [&](const auto&) { ++served; });
    manager->LoadTemplate("b", "B", [&](const auto&) { ++served; });
    Frames(20);
    EXPECT_EQ(served, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "depend on each other"));
    // The loop must not keep the pair alive: one unload for each request is enough to unregister
    // both.
    manager->UnloadAssetBundle("a", false);
    manager->UnloadAssetBundle("b", false);
    EXPECT_FALSE(Registered("a.zindle3d"));
    EXPECT_FALSE(Registered("b.zindle3d"));
}

// Requests for one bundle are served by one routine, so an exception in the first callback ends it
// for the others too. They are numbered from 1: the first was being served, and 2 and 3 are named
// as dropped.
TEST_F(ResourceManagerTest, RequestsLeftByACallbackThatFailsAreNamed) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    Initialize();
    int later = 0;
    manager->LoadTemplate("Bag", "BagPanel",
                          [](const auto&) { throw std::runtime_error("callback failed"); });
    manager->LoadTemplate("Bag", "BagPanel", [&](const auto&) { ++later; });
    manager->LoadTemplate("Bag", "BagPanel", [&](const auto&) { ++later; });
    Frames(10);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "requests 2, 3 for ui/bag.zindle3d were dropped: their loading "
                             "routine ended early"));
    // Dropped requests must also leave the pending list, or the bundle would look busy from then
    // on.
    EXPECT_FALSE(manager->HasPendingRequests("ui/bag.zindle3d"));
}

// The first request leaves a count of 1 and the second is still waiting when the unload takes that
// away. At 0 the bundle would normally go, but the waiting request keeps it registered.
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
    // No frame has run since the second request, so its reference is not counted yet.
    EXPECT_EQ(Count("ui/bag.zindle3d"), 0);
}

TEST_F(ResourceManagerTest, FailuresDropRequestsWithoutCallbacks) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    int calls = 0;
    // A short name cannot be resolved at this point, so the request is dropped at once and is not
    // retried when the manifest arrives.
    manager->LoadTemplate("Bag", "BagPanel", [&](const auto&) { ++calls; });  // before the manifest
    Initialize();
    // Removed after the manifest is loaded: the name still resolves, and the failure comes from
    // fetching the file.
    fs::remove(persistentData.Path() / "tovrin/ui/bag.zindle3d");
    manager->LoadTemplate("ui/bag", "BagPanel", [&](const auto&) { ++calls; });
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnLoadAsset--->>>ui/bag.zindle3d"));
    EXPECT_FALSE(manager->HasPendingRequests("ui/bag.zindle3d"));
}

TEST_F(ResourceManagerTest, ABundleThatIsNoBundleEndsTheLoadWithAnErrorNamingIt) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    Pack();
    Initialize();
    const fs::path bundle = persistentData.Path() / "tovrin/ui/bag.zindle3d";
    // The cases run in this order on the same path: the first replaces the file with a folder, and
    // the second needs remove_all to clear that folder before writing.
    const std::pair<std::string, std::function<void()>> damages[] = {
        {"it is a folder, not a file",
         [&] {
             fs::remove(bundle);
             fs::create_directories(bundle);
         }},
        {"not an asset bundle",
         [&] {
             fs::remove_all(bundle);
             // A well-formed archive that lacks the info entry, so it can be opened and is refused
             // only as an asset bundle.
             zindle::BundleWriter writer;
             writer.AddEntry("BagPanel.prefab.json", "{}");
             writer.WriteTo(bundle);
         }},
    };
    for (const auto& [problem, apply] : damages) {
        SCOPED_TRACE(problem);
        apply();
        // Clears cached bundles so that the load meets the damaged path and not an earlier copy.
        zindle::BundleCache::ClearCache();
        log.Clear();
        int calls = 0;
        manager->LoadTemplate("Bag", "BagPanel", [&](const auto&) { ++calls; });
        Frames(10);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(log.Count(problem), 1);
        EXPECT_EQ(log.Count("ui/bag.zindle3d"), 2);  // the fetch's error and the load's end
        EXPECT_TRUE(log.Contains(LogLevel::Error, "OnLoadAsset--->>>ui/bag.zindle3d"));
        EXPECT_FALSE(manager->HasPendingRequests("ui/bag.zindle3d"));
    }
}

// Calls the manager directly instead of the fixture's Initialize, which would fail the test when
// the callback does not come.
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
