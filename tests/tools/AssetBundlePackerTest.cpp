/*
 * Packs small source trees built in a temporary folder and checks the bundles, manifest, file list
 * and notes that result, or the message of a refusal. A test writes files below src, runs the
 * packer through Pack or Refusal, then reads out/StreamingAssets back with the platform's own
 * archive and manifest classes. Fixture supplies a good content tree; the tests for repeatable
 * output and for refusals snapshot the output of a first run on it and compare later states with
 * that.
 */
#include "pack/AssetBundlePacker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "pack/FileList.h"
#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "pack/Packer.h"
#include "platform/resource/AssetBundleManifest.h"
#include "platform/resource/BundleArchive.h"
#include "support/AssetFixtures.h"
#include "support/PackedFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds the JSON by which content names an asset: Ref("art", "dot") gives {"asset": "dot",
// "bundle": "art"}. Nothing is escaped, so the names must hold no quotes or backslashes.
std::string Ref(const std::string& bundle, const std::string& asset) {
    return R"({"asset": ")" + asset + R"(", "bundle": ")" + bundle + R"("})";
}

// Four bundles with eight assets, keyed by path below the source root. Stage refers to ui/bag,
// whose BagPanel refers to ui/common, which gives a direct and an indirect dependency. Tint and
// Self refer to their own bundle, which must not count as one. The spellings UI/Common and
// ui/common must both find the same lower-case bundle.
std::map<std::string, std::string> Fixture() {
    return {
        {"bundles/UI/Common/dot.png", test::SolidPng(2, 2, {10, 20, 30, 255})},
        {"bundles/UI/Common/Tint.mat.json", R"({"texture": )" + Ref("ui/common", "dot") + "}"},
        {"bundles/UI/Common/.gitkeep", ""},
        {"bundles/UI/Bag/BagPanel.prefab.json",
         test::HolderPrefab("BagPanel", "material", Ref("UI/Common", "Tint"))},
        {"bundles/UI/Bag/Self.prefab.json",
         test::HolderPrefab("Self", "prefab", Ref("ui/bag", "BagPanel"))},
        {"bundles/UI/Bag/readme.txt", "the bag"},
        {"bundles/Sound_Asset/click.wav", test::PcmWav(8000, 1, 8)},
        {"bundles/Sound_Asset/click.txt", "same name, other kind"},
        {"bundles/Stage/Level.scene.json",
         R"({"objects": [{"name": "Map", "components": [{"type": "AssetTests.Holder", )"
         R"("fields": {"prefab": )" +
             Ref("ui/bag", "BagPanel") + "}}]}]}"},
        {"resources/Loading/Bar.prefab.json", "{\"objects\": []}"},
        {"scripts/Main.lua", "function Main() end\n"},
    };
}

using test::EntriesOf;
using test::Snapshot;

class AssetBundlePackerTest : public ::testing::Test {
  protected:
    // Adds or overwrites files but removes none, so a test that swaps its content has to clear the
    // old files first.
    void Write(const std::map<std::string, std::string>& files, const std::string& root = "src") {
        for (const auto& [path, bytes] : files) dir.Write(root + "/" + path, bytes);
    }
    // A second call in one test packs over the output of the first and appends to the same notes.
    FileList Pack() { return Packer::Standard(dir.Path() / "src", Out(), notes).Run(); }
    // Gives the message of the PackError, or "(packed)" when nothing was refused, so that a
    // missing refusal fails the text comparison. An exception of another type passes through and
    // fails the test.
    std::string Refusal() {
        try {
            Pack();
        } catch (const PackError& error) {
            return error.what();
        }
        return "(packed)";
    }
    fs::path Out() const { return dir.Path() / "out"; }
    fs::path Assets() const { return Out() / "StreamingAssets"; }
    // The manifest is an entry in an archive named like its folder,
    // StreamingAssets/StreamingAssets. The result is nullptr when the archive does not open or
    // lacks that entry, so callers assert on it before use.
    std::shared_ptr<zindle::AssetBundleManifest> Manifest() {
        auto archive = zindle::BundleArchive::OpenFile(Assets() / "StreamingAssets");
        if (!archive) return nullptr;
        auto text = archive->ReadEntry(zindle::AssetBundleManifest::kEntryName);
        return text ? zindle::AssetBundleManifest::Parse(*text) : nullptr;
    }

    test::TempDir dir;
    std::ostringstream notes;
};

TEST_F(AssetBundlePackerTest, EveryFolderOfAssetsBecomesABundleListedInTheManifest) {
    Write(Fixture());
    FileList list = Pack();

    // ElementsAre fixes the order as well as the set: byte order puts "." before capitals and
    // capitals before small letters. The hidden .gitkeep must be absent.
    EXPECT_THAT(EntriesOf(Assets() / "ui/common.zindle3d"),
                ElementsAre(".bundle.json", "Tint.mat.json", "dot.png"));
    EXPECT_THAT(
        EntriesOf(Assets() / "ui/bag.zindle3d"),
        ElementsAre(".bundle.json", "BagPanel.prefab.json", "Self.prefab.json", "readme.txt"));
    EXPECT_THAT(EntriesOf(Assets() / "sound_asset.zindle3d"),
                ElementsAre(".bundle.json", "click.txt", "click.wav"));
    auto common = zindle::BundleArchive::OpenFile(Assets() / "ui/common.zindle3d");
    EXPECT_EQ(common->ReadEntry("dot.png"), Fixture().at("bundles/UI/Common/dot.png"));
    EXPECT_EQ(common->ReadEntry(".bundle.json"), "{\"name\":\"ui/common.zindle3d\"}\n");
    EXPECT_FALSE(fs::exists(Assets() / "ui.zindle3d")) << "a folder of folders is no bundle";

    auto manifest = Manifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_THAT(manifest->GetAllAssetBundles(),
                ElementsAre("sound_asset.zindle3d", "stage.zindle3d", "ui/bag.zindle3d",
                            "ui/common.zindle3d"));
    // The deepest dependency comes first, so loading in the listed order has ui/common in place
    // before ui/bag, which refers to it.
    EXPECT_THAT(manifest->GetAllDependencies("stage.zindle3d"),
                ElementsAre("ui/common.zindle3d", "ui/bag.zindle3d"));
    EXPECT_THAT(manifest->GetDirectDependencies("stage.zindle3d"), ElementsAre("ui/bag.zindle3d"));
    EXPECT_THAT(manifest->GetAllDependencies("ui/bag.zindle3d"), ElementsAre("ui/common.zindle3d"));
    EXPECT_TRUE(manifest->GetAllDependencies("ui/common.zindle3d").empty())
        << "a reference inside the own bundle is no dependency";

    // Ties two outputs together: the hash the manifest gives for a bundle must equal the md5 on
    // that bundle's line of the file list.
    std::map<std::string, std::string> listed;
    for (const auto& line : list.Lines()) listed[line.path] = line.md5;
    for (const std::string& bundle : manifest->GetAllAssetBundles()) {
        // Asserted first because listed[bundle] would insert an empty md5 for an unknown path.
        ASSERT_TRUE(listed.count(bundle)) << bundle;
        EXPECT_EQ(manifest->GetAssetBundleHash(bundle).ToString(), listed[bundle]) << bundle;
    }
    EXPECT_TRUE(listed.count("StreamingAssets"));

    // The asset counts leave out .gitkeep and the generated .bundle.json: 2 + 3 + 2 + 1 = 8. The
    // last text ends at a comma, so the rest of the summary line is left unchecked.
    std::string shown = notes.str();
    for (const char* line :
         {"packed ui/bag.zindle3d (3 assets, needs ui/common.zindle3d)\n",
          "packed sound_asset.zindle3d (2 assets)\n",
          "packed StreamingAssets (manifest of 4 bundles)\n",
          "skipped bundles/UI/Common/.gitkeep (hidden file)\n", "4 asset bundles (8 assets), "}) {
        EXPECT_THAT(shown, HasSubstr(line));
    }
}

TEST_F(AssetBundlePackerTest, TheSameContentGivesByteIdenticalBundlesAndManifest) {
    auto fixture = Fixture();
    Write(fixture);
    Pack();
    auto first = Snapshot(Out());
    // The same files written in the opposite order, elsewhere.
    for (auto it = fixture.rbegin(); it != fixture.rend(); ++it)
        dir.Write("again/" + it->first, it->second);
    std::ostringstream ignored;
    Packer::Standard(dir.Path() / "again", dir.Path() / "out2", ignored).Run();
    EXPECT_EQ(first, Snapshot(dir.Path() / "out2"));
    // Packing over existing output must lead to the same snapshot as packing into a new place.
    Pack();
    EXPECT_EQ(first, Snapshot(Out()));
}

TEST_F(AssetBundlePackerTest, RefusesBrokenContentNamingTheFileAndLeavesOutputAlone) {
    // One broken tree with the fragments its refusal must contain; the wording between fragments
    // is left open.
    struct Case {
        std::string label;
        std::map<std::string, std::string> files;
        std::vector<std::string> message;
    };
    const std::string png = test::SolidPng(1, 1, {});
    // The cases cover placement, name clashes, unresolved references, a cycle and invalid file
    // content. Two trees hold paths that differ only in case, such as Ui/a.png and ui/a.png, and
    // need a file system that keeps them apart. The cycle runs over three bundles: x in a needs y
    // in b, which needs z in c, which needs x.
    const std::vector<Case> cases = {
        {"a file outside a bundle folder",
         {{"bundles/loose.png", png}},
         {"bundles/loose.png: an asset must lie in a folder below bundles/"}},
        {"two assets of one name and kind",
         {{"bundles/Ui/A.prefab.json", "{\"objects\": []}"},
          {"bundles/Ui/A.prefab.JSON", "{\"objects\": []}"}},
         {"bundles/Ui/A.prefab.JSON and bundles/Ui/A.prefab.json are both the Template \"A\" of "
          "bundle ui.zindle3d"}},
        {"folders differing in case giving one entry twice",
         {{"bundles/Ui/a.png", png}, {"bundles/ui/a.png", png}},
         {"bundles/Ui/a.png and bundles/ui/a.png both pack to entry a.png of bundle ui.zindle3d"}},
        {"a bundle that is not packed",
         {{"bundles/Ui/P.prefab.json", test::HolderPrefab("P", "sprite", Ref("ui/gone", "x"))}},
         {"bundles/Ui/P.prefab.json: refers to ui/gone:x (object \"P\", field \"sprite\")",
          "no bundle ui/gone.zindle3d is packed"}},
        {"an asset the bundle lacks",
         {{"bundles/Ui/P.prefab.json", test::HolderPrefab("P", "sprite", Ref("art", "nope"))},
          {"bundles/Art/dot.png", png}},
         {"bundles/Ui/P.prefab.json: refers to art:nope",
          "bundle art.zindle3d holds no asset \"nope\""}},
        {"a material naming a missing texture",
         {{"bundles/Ui/M.mat.json", R"({"texture": )" + Ref("art", "dot") + "}"}},
         {"bundles/Ui/M.mat.json: refers to art:dot (texture), but no bundle art.zindle3d"}},
        {"a missing packaged resource",
         {{"bundles/Ui/P.prefab.json",
           test::HolderPrefab("P", "sprite", R"({"resource": "Loading/Bar2"})")}},
         {"bundles/Ui/P.prefab.json: refers to resource:Loading/Bar2",
          "which resources/ does not hold"}},
        {"a cycle",
         {{"bundles/A/x.prefab.json", test::HolderPrefab("x", "prefab", Ref("b", "y"))},
          {"bundles/B/y.prefab.json", test::HolderPrefab("y", "prefab", Ref("c", "z"))},
          {"bundles/C/z.prefab.json", test::HolderPrefab("z", "prefab", Ref("a", "x"))}},
         {"asset bundles depend on each other in a cycle: a.zindle3d -> b.zindle3d -> c.zindle3d "
          "-> "
          "a.zindle3d",
          "c.zindle3d needs a.zindle3d for bundles/C/z.prefab.json"}},
        {"a malformed template",
         {{"bundles/Ui/P.prefab.json", "{\"objects\": [}"}},
         {"bundles/Ui/P.prefab.json: malformed JSON"}},
        {"a malformed material",
         {{"bundles/Ui/M.mat.json", R"({"shade": "x"})"}},
         {"bundles/Ui/M.mat.json: unknown member \"shade\""}},
        {"a damaged animation clip",
         {{"bundles/Ui/Spin.anim.json",
           R"({"curves": [{"property": "rotation.z", "keys": [{"time": 0, "value": "x"}]}]})"}},
         {"bundles/Ui/Spin.anim.json: \"curves[0].keys[0].value\": must be a number"}},
        {"an animation clip naming a missing sprite",
         {{"bundles/Ui/Flip.anim.json",
           R"({"sprites": [{"keys": [{"time": 0, "sprite": )" + Ref("art", "dot") + "}]}]}"}},
         {"bundles/Ui/Flip.anim.json: refers to art:dot (field \"sprites[0].keys[0].sprite\")"}},
        {"a damaged animator controller",
         {{"bundles/Ui/Hero.controller.json",
           R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "exitTime": 1}]})"}},
         {"bundles/Ui/Hero.controller.json: \"transitions[0].to\": no state \"B\""}},
        {"a controller naming a missing clip",
         {{"bundles/Ui/Hero.controller.json",
           R"({"states": [{"name": "A", "clip": )" + Ref("art", "walk") + "}]}"}},
         {"bundles/Ui/Hero.controller.json: refers to art:walk (field \"states[0].clip\")"}},
        {"a damaged skeleton",
         {{"bundles/Race/Hand.skel.json", R"({"bones": [{"name": "root", "rotaton": 5}]})"}},
         {"bundles/Race/Hand.skel.json: \"bones[0].rotaton\": unknown member"}},
        {"a skeleton naming a missing sprite",
         {{"bundles/Race/Hand.skel.json",
           R"({"bones": [{"name": "root"}], "slots": [{"name": "hand", "bone": "root"}],
               "skins": {"default": {"hand": {"open": {"type": "region", "sprite": )" +
               Ref("art", "dot") + R"(, "width": 4, "height": 4}}}}})"}},
         {"bundles/Race/Hand.skel.json: refers to art:dot (field "
          "\"skins.default.hand.open.sprite\")"}},
        {"a bundle among the script bundles",
         {{"bundles/Lua/Extra/x.txt", "x"}},
         {"bundles/Lua/Extra/x.txt: bundle lua/extra.zindle3d would lie in lua/"}},
    };
    // Good output has to exist first, or there would be nothing for a refused run to damage.
    Write(Fixture());
    Pack();
    auto before = Snapshot(Out());
    for (const Case& c : cases) {
        // Only bundles/ is cleared. The resources/ folder of the good content stays, so the
        // Loading/Bar2 case meets a folder that holds Loading/Bar but not the name asked for.
        fs::remove_all(dir.Path() / "src/bundles");
        Write(c.files);
        std::string refusal = Refusal();
        for (const std::string& part : c.message) EXPECT_THAT(refusal, HasSubstr(part)) << c.label;
        // Since no refused run may change the output, one snapshot serves for all cases.
        EXPECT_EQ(Snapshot(Out()), before) << c.label;
    }
}

TEST_F(AssetBundlePackerTest, ATemplateNestedTooDeepIsRefused) {
    std::string text = R"({"objects": [)";
    // Each round opens an object and an array, so with the outer two the depth is 2 + 2 x 20000 =
    // 40002, against a limit of 500.
    for (int i = 0; i < 20000; ++i) text += R"({"name": "n", "children": [)";
    // Closing every level keeps the JSON well formed, so the depth alone can cause the refusal.
    for (int i = 0; i < 20000; ++i) text += "]}";
    Write({{"bundles/Ui/Deep.prefab.json", text + "]}"}});
    EXPECT_EQ(Refusal(),
              "bundles/Ui/Deep.prefab.json: arrays and objects nested deeper than 500 levels");
}

TEST_F(AssetBundlePackerTest, EveryProblemReferenceIsReportedAtOnce) {
    Write({{"bundles/Ui/P.prefab.json", test::HolderPrefab("P", "sprite", Ref("a", "x"))},
           {"bundles/Ui/Q.prefab.json", test::HolderPrefab("Q", "sprite", Ref("b", "y"))}});
    // One run throws one exception, so its message has to gather both bad references instead of
    // stopping at the first.
    std::string refusal = Refusal();
    EXPECT_THAT(refusal, HasSubstr("bundles/Ui/P.prefab.json: refers to a:x"));
    EXPECT_THAT(refusal, HasSubstr("bundles/Ui/Q.prefab.json: refers to b:y"));
}

TEST_F(AssetBundlePackerTest, LargeContentSetsReportProgress) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < 450; ++i) {
        files["bundles/Many/" + std::string(i % 2 ? "Odd" : "Even") + "/t" + std::to_string(i) +
              ".txt"] = std::to_string(i);
    }
    Write(files);
    Pack();
    std::string shown = notes.str();
    // These texts also fix the reading order. Each folder holds 225 files: after 200 only one
    // folder has been started, and after 400 the second has begun. Reading the folders mixed would
    // show 2 bundles at 200.
    EXPECT_THAT(shown, HasSubstr("read 200 asset files into 1 bundle so far\n"));
    EXPECT_THAT(shown, HasSubstr("read 400 asset files into 2 bundles so far\n"));
    EXPECT_THAT(shown, HasSubstr("packed many/odd.zindle3d (225 assets)\n"));
    EXPECT_THAT(shown, HasSubstr("2 asset bundles (450 assets)"));
}

TEST_F(AssetBundlePackerTest, WithoutABundlesFolderTheManifestListsNoBundles) {
    // The boot loads the manifest before anything else, so content without bundles has one too.
    Write({{"scripts/Main.lua", "function Main() end\n"}});
    Pack();
    auto manifest = Manifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_TRUE(manifest->GetAllAssetBundles().empty());
    // A missing folder is only noted, while broken content is refused.
    EXPECT_THAT(notes.str(), HasSubstr("note: no bundles/ folder, the manifest lists no bundles"));
}

TEST_F(AssetBundlePackerTest, AnEmptyBundlesFolderGivesAnEmptyManifest) {
    // A folder without files makes no bundle, yet the manifest must still be written.
    fs::create_directories(dir.Path() / "src/bundles/Empty");
    Pack();
    auto manifest = Manifest();
    ASSERT_NE(manifest, nullptr);
    EXPECT_TRUE(manifest->GetAllAssetBundles().empty());
}

}  // namespace
}  // namespace tovrin::pack
