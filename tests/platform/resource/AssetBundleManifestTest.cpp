/*
 * Checks the bundle manifest in two ways: as packed from a small content tree, and as JSON written
 * by hand. The fixture packs five bundles, four of them tied by references, and its tests read the
 * manifest out of the StreamingAssets bundle, once through an asynchronous fetch and load and once
 * from the entry's text. The remaining tests need no engine or files; they cover the parser's
 * error messages and the text form of the hash.
 */
#include "platform/resource/AssetBundleManifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Digest.h"
#include "platform/base/Log.h"
#include "platform/resource/AssetBundle.h"
#include "platform/resource/BundleFetch.h"
#include "platform/resource/Resources.h"
#include "platform/scene/Engine.h"
#include "support/AssetFixtures.h"

namespace zindle {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Splices both names into the JSON without escaping, so they must hold no quotes or backslashes.
// The bundle comes first in the arguments but second in the text: Ref("common", "dot") gives
// {"asset": "dot", "bundle": "common"}.
std::string Ref(const std::string& bundle, const std::string& asset) {
    return R"({"asset": ")" + asset + R"(", "bundle": ")" + bundle + R"("})";
}

// The manifest packed from a tree where hud needs panels, panels needs common and atlas, and
// sound stands alone.
class AssetBundleManifestTest : public ::testing::Test {
  protected:
    AssetBundleManifestTest() : content(dir) {
        // Templates loaded later are asked for this component, so its type has to be known before
        // the first one is built.
        tovrin::test::AssetHolder::Register();
        using tovrin::test::HolderPrefab;
        content.Add("bundles/Common/dot.png", tovrin::test::SolidPng(1, 1, {1, 2, 3, 4}));
        content.Add("bundles/Atlas/Icons.mat.json", R"({"texture": )" + Ref("common", "dot") + "}");
        content.Add("bundles/UI/Panels/Bag.prefab.json",
                    HolderPrefab("Bag", "material", Ref("atlas", "Icons")));
        content.Add("bundles/UI/Panels/Shop.prefab.json",
                    HolderPrefab("Shop", "sprite", Ref("common", "dot")));
        content.Add("bundles/UI/Hud/Top.prefab.json",
                    HolderPrefab("Top", "prefab", Ref("UI/Panels", "Bag")));
        // The folder name has capitals, yet the manifest is expected to list the bundle as
        // sound_asset.zindle3d.
        content.Add("bundles/Sound_Asset/click.wav", tovrin::test::PcmWav(8000, 1, 10));
        content.Pack();
    }

    // Must stay ahead of content, which is constructed from it; members are built in this order
    // and destroyed in reverse, so the directory outlasts both the content and the engine.
    tovrin::test::TempDir dir;
    tovrin::test::PackedContent content;
    Engine engine;
};

TEST_F(AssetBundleManifestTest, LoadsFromTheManifestBundleWithOrderHashesAndDependencies) {
    auto fetch = BundleFetch::Uncached(content.Address("StreamingAssets"));
    // One step completes the fetch and a second one, below, completes the asset load; neither
    // result can be read before its step.
    engine.Step();
    ASSERT_NE(fetch->assetBundle(), nullptr);
    EXPECT_EQ(fetch->assetBundle()->GetName(), "StreamingAssets");
    auto request = fetch->assetBundle()->LoadAssetAsync("AssetBundleManifest", AssetKind::Manifest);
    engine.Step();
    auto manifest = request->AssetAs<AssetBundleManifest>();
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetName(), "AssetBundleManifest");

    // ElementsAre checks the order too: the names come back sorted, not in the order the fixture
    // added them.
    EXPECT_THAT(manifest->GetAllAssetBundles(),
                ElementsAre("atlas.zindle3d", "common.zindle3d", "sound_asset.zindle3d",
                            "ui/hud.zindle3d", "ui/panels.zindle3d"));
    for (const std::string& bundle : manifest->GetAllAssetBundles()) {
        // A bundle's recorded hash is the MD5 of its finished file, so digesting the file on disk
        // must give the same hex text.
        auto digest = Md5FileHex(content.StreamingAssets() / bundle);
        ASSERT_TRUE(digest.has_value()) << bundle;
        EXPECT_EQ(manifest->GetAssetBundleHash(bundle).ToString(), *digest) << bundle;
    }
    // The full list puts a bundle after those it needs: common needs nothing, atlas needs common,
    // and panels needs both. Sorting by name would put atlas first. The direct list holds just
    // panels, the one bundle hud refers to itself.
    EXPECT_THAT(manifest->GetAllDependencies("ui/hud.zindle3d"),
                ElementsAre("common.zindle3d", "atlas.zindle3d", "ui/panels.zindle3d"));
    EXPECT_THAT(manifest->GetDirectDependencies("ui/hud.zindle3d"),
                ElementsAre("ui/panels.zindle3d"));
    EXPECT_THAT(manifest->GetAllDependencies("ui/panels.zindle3d"),
                ElementsAre("common.zindle3d", "atlas.zindle3d"));
    EXPECT_THAT(manifest->GetAllDependencies("atlas.zindle3d"), ElementsAre("common.zindle3d"));
    EXPECT_THAT(manifest->GetAllDependencies("sound_asset.zindle3d"), IsEmpty());
    // An unlisted name gives an empty list just as a bundle without dependencies does; the invalid
    // hash is what tells the two apart here.
    EXPECT_THAT(manifest->GetAllDependencies("nowhere.zindle3d"), IsEmpty());
    EXPECT_FALSE(manifest->GetAssetBundleHash("nowhere.zindle3d").IsValid());
}

TEST_F(AssetBundleManifestTest, DependenciesLoadedInListedOrderResolveTheWholeChain) {
    auto manifest = AssetBundleManifest::Parse(
        *AssetBundle::LoadFromFile(content.StreamingAssets() / "StreamingAssets")
             ->ReadText(AssetBundleManifest::kEntryName));
    ASSERT_NE(manifest, nullptr);
    // Keeps every dependency open while hud is read. The indexes used below follow the listed
    // order: 0 is common, 1 is atlas and 2 is panels.
    std::vector<std::shared_ptr<AssetBundle>> opened;
    for (const std::string& dependency : manifest->GetAllDependencies("ui/hud.zindle3d"))
        opened.push_back(AssetBundle::LoadFromFile(content.StreamingAssets() / dependency));
    auto hud = AssetBundle::LoadFromFile(content.StreamingAssets() / "ui/hud.zindle3d");

    LogCapture log;
    auto top = hud->LoadAsset<SceneObject>("Top");
    ASSERT_NE(top, nullptr) << ::testing::PrintToString(log.Texts());
    auto bag = opened[2]->LoadAsset<SceneObject>("Bag");
    // Compares addresses, so the reference inside Top must lead to the very object that panels
    // hands out, not to a copy of it.
    EXPECT_EQ(top->GetComponent<tovrin::test::AssetHolder>()->prefab.Get(), bag.get());
    auto material = bag->GetComponent<tovrin::test::AssetHolder>()->material;
    ASSERT_NE(material, nullptr);
    // The far end of the chain: hud's prefab leads to a prefab in panels, that to a material in
    // atlas, and that to a texture in common.
    EXPECT_EQ(material->mainTexture(), opened[0]->LoadAsset<Texture2D>("dot"));
}

TEST(AssetBundleManifestParseTest, RoundTripsAndRefusesMalformedRecords) {
    Hash128 hash = Hash128::Md5Of("bytes");
    AssetBundleManifest written(
        {{"a.zindle3d", hash, {}, {}},
         {"b.zindle3d", Hash128::Md5Of("b"), {"a.zindle3d"}, {"a.zindle3d"}}});
    auto read = AssetBundleManifest::Parse(written.ToJson());
    ASSERT_NE(read, nullptr);
    // Comparing the JSON of both manifests covers the fields that the checks below do not look at
    // one by one.
    EXPECT_EQ(read->ToJson(), written.ToJson());
    EXPECT_EQ(read->GetAssetBundleHash("a.zindle3d"), hash);
    EXPECT_THAT(read->GetAllDependencies("b.zindle3d"), ElementsAre("a.zindle3d"));

    // A well-formed hash in quotes, so that the later cases get past the hash check and fail on
    // the one fault each is about.
    const std::string h = "\"" + hash.ToString() + "\"";
    const std::pair<std::string, std::string> cases[] = {
        {"[1, 2]", "not a bundle manifest"},
        {"{\"bundles\": [", "not a bundle manifest"},
        {R"({"bundles": [{"name": "a"}]})", "lacks its \"name\" or \"hash\""},
        {R"({"bundles": [{"name": "a", "hash": "12"}]})", "a: the hash is not 32"},
        {R"({"bundles": [{"name": "a", "hash": )" + h + R"(}, {"name": "a", "hash": )" + h + "}]}",
         "a is listed twice"},
        {R"({"bundles": [{"name": "a", "hash": )" + h + R"(, "dependencies": ["z"]}]})",
         "a depends on z, which the manifest does not list"},
        {R"({"bundles": [{"name": "a", "hash": )" + h + R"(, "allDependencies": "z"}]})",
         "a: dependencies must be lists"},
    };
    // The expected text is just a fragment of the message, so the wording around it may change
    // without breaking a case.
    for (const auto& [text, problem] : cases) {
        std::string error;
        EXPECT_EQ(AssetBundleManifest::Parse(text, &error), nullptr) << text;
        EXPECT_THAT(error, HasSubstr(problem)) << text;
    }
}

TEST(Hash128Test, ParsesAndPrintsThirtyTwoHexDigits) {
    // Capital digits are accepted on input, but printing gives lower case.
    auto hash = Hash128::Parse("00FF00ff00ff00ff00ff00ff00ff0001");
    ASSERT_TRUE(hash.has_value());
    EXPECT_EQ(hash->ToString(), "00ff00ff00ff00ff00ff00ff00ff0001");
    EXPECT_TRUE(hash->IsValid());
    EXPECT_FALSE(Hash128().IsValid());
    EXPECT_EQ(Hash128::Md5Of("").ToString(), "d41d8cd98f00b204e9800998ecf8427e");
    // Length and alphabet are both strict: 4 digits are too few, 33 are too many, and 32
    // characters ending in g are not all hexadecimal.
    for (const char* bad :
         {"", "00ff", "00ff00ff00ff00ff00ff00ff00ff000g", "00ff00ff00ff00ff00ff00ff00ff00011"})
        EXPECT_FALSE(Hash128::Parse(bad).has_value()) << bad;
}

}  // namespace
}  // namespace zindle
