/*
 * Exercises opened asset bundles: loading by name and kind, references within and between bundles,
 * unloading, and the refusal of bad bytes. The fixture packs two UI bundles and a script bundle
 * into a temporary directory, and the tests open them from there under a live engine. An
 * asynchronous request is finished by an engine step, so the tests step before reading its result,
 * while LoadAsset answers at once. Failures show as null results, and those that count as errors
 * also leave a log line that a LogCapture picks up.
 */
#include "platform/resource/AssetBundle.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/resource/Resources.h"
#include "platform/resource/TextAsset.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "support/AssetFixtures.h"

namespace zindle {
namespace {

using tovrin::test::AssetHolder;

constexpr Rgba8 kRed{255, 0, 0, 255};

// The assets are chosen to collide and to refer to one another: a picture and a sound share the
// name dot, Loop refers to itself, and BagPanel needs an asset from the other bundle.
class AssetBundleTest : public ::testing::Test {
  protected:
    AssetBundleTest() : content(dir) {
        AssetHolder::Register();
        // Width and height differ so that swapping them would be noticed.
        content.Add("bundles/UI/Common/dot.png", tovrin::test::SolidPng(3, 2, kRed));
        // 4000 samples on one channel at 8000 a second last 0.5 seconds, the length checked later.
        content.Add("bundles/UI/Common/dot.wav", tovrin::test::PcmWav(8000, 1, 4000));
        // The color gives three numbers only; the loaded material is expected to have an alpha of
        // 1.
        content.Add("bundles/UI/Common/Tint.mat.json",
                    R"({"shader": "UI/Tint", "color": [0, 0.5, 1],)"
                    R"( "texture": {"asset": "dot", "bundle": "ui/common"}})");
        content.Add("bundles/UI/Common/notes.txt", "plain words");
        content.Add("bundles/UI/Common/Icon.prefab.json",
                    tovrin::test::HolderPrefab("Icon", "sprite",
                                               R"({"asset": "dot", "bundle": "ui/common"})"));
        content.Add("bundles/UI/Common/Loop.prefab.json",
                    tovrin::test::HolderPrefab("Loop", "prefab",
                                               R"({"asset": "Loop", "bundle": "ui/common"})"));
        // The bundle is spelled UI/Common here and ui/common above; both spellings have to lead to
        // ui/common.zindle3d.
        content.Add("bundles/UI/Bag/BagPanel.prefab.json",
                    tovrin::test::HolderPrefab("BagPanel", "sprite",
                                               R"({"asset": "dot", "bundle": "UI/Common"})"));
        // Neither is checked by the packer: component types and pictures are known at run time.
        content.Add("bundles/UI/Bag/Unknown.prefab.json",
                    R"({"objects": [{"name": "U", "components": [{"type": "Nope.Missing"}]}]})");
        content.Add("bundles/UI/Bag/Broken.png", "not a picture");
        // Ends up in lua/lua.zindle3d under the entry name Main.lua.bytes.
        content.Add("scripts/Main.lua", "function Main() end\n");
        content.Pack();
    }

    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // recorded here and null goes back to the caller.
    std::shared_ptr<AssetBundle> Open(const std::string& path) {
        auto bundle = AssetBundle::LoadFromFile(content.StreamingAssets() / path);
        EXPECT_NE(bundle, nullptr) << path;
        return bundle;
    }

    tovrin::test::TempDir dir;
    tovrin::test::PackedContent content;
    Engine engine;
};

// Takes the operation by value so that the coroutine's own copy keeps it alive while suspended; a
// reference could dangle by the time it resumes. The frame pointer is not owned and must stay
// valid until the routine has finished.
Routine AwaitAndNoteFrame(std::shared_ptr<AsyncOperation> operation, std::uint64_t* frame) {
    co_await WaitFor(operation);
    *frame = Engine::Current().GetTime().frameCount();
}

TEST_F(AssetBundleTest, AnAsynchronousLoadIsDoneInTheNextFrameBeforeItsRoutinesResume) {
    auto common = Open("ui/common.zindle3d");
    engine.Step();
    auto request = common->LoadAssetAsync("dot", AssetKind::Texture);
    std::uint64_t resumedIn = 0;
    engine.Routines().Start(AwaitAndNoteFrame(request, &resumedIn), nullptr);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->asset(), nullptr);

    engine.Step();
    ASSERT_TRUE(request->IsDone());
    // Equal counts mean the routine resumed in the very frame that finished the request, not one
    // later.
    EXPECT_EQ(resumedIn, engine.GetTime().frameCount());
    auto texture = request->AssetAs<Texture2D>();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "dot");
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // Indexes start at zero, so (2, 1) is the last pixel of a picture 3 wide and 2 high.
    EXPECT_EQ(texture->GetPixel(2, 1), kRed);

    // Asked for inside a frame, it is done in the frame after.
    std::shared_ptr<AssetBundleRequest> inner;
    // The null check makes the hook ask just once. The hook captures local variables by reference,
    // so it is removed before they go out of scope.
    Engine::HookId hook = engine.AddFrameSystem([&] {
        if (!inner) inner = common->LoadAssetAsync("notes", AssetKind::Text);
    });
    engine.Step();
    engine.RemoveHook(hook);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->IsDone());
    engine.Step();
    EXPECT_TRUE(inner->IsDone());
}

TEST_F(AssetBundleTest, EachKindLoadsFromItsFileAndMismatchesComeBackEmpty) {
    auto common = Open("ui/common.zindle3d");
    EXPECT_EQ(common->GetName(), "ui/common.zindle3d");
    // Names come without extensions and sorted by byte value, capitals first. The name dot appears
    // once although two files carry it.
    EXPECT_EQ(common->GetAllAssetNames(),
              (std::vector<std::string>{"Icon", "Loop", "Tint", "dot", "notes"}));

    struct Case {
        std::string name;
        AssetKind kind;
        bool found;
    };
    // Names must match exactly in case and without the extension, and the kind must suit the file.
    // The order of the first six rows matters, because the checks after the loop pick requests by
    // index: 0 is the texture, 2 the clip, 3 the material, 4 the text and 5 the lookup of any
    // kind.
    const Case cases[] = {
        {"dot", AssetKind::Texture, true},     {"dot", AssetKind::Sprite, true},
        {"dot", AssetKind::AudioClip, true},   {"Tint", AssetKind::Material, true},
        {"notes", AssetKind::Text, true},      {"dot", AssetKind::Any, true},
        {"dot", AssetKind::Material, false},   {"Tint", AssetKind::Texture, false},
        {"Dot", AssetKind::Texture, false},    {"dot.png", AssetKind::Texture, false},
        {"missing", AssetKind::Any, false},    {"", AssetKind::Any, false},
        {"notes", AssetKind::Template, false},
    };
    LogCapture log;
    std::vector<std::shared_ptr<AssetBundleRequest>> requests;
    // All requests are made before the step, so a single frame has to finish the whole batch,
    // found or not.
    for (const Case& c : cases) requests.push_back(common->LoadAssetAsync(c.name, c.kind));
    engine.Step();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        ASSERT_TRUE(requests[i]->IsDone());
        EXPECT_EQ(requests[i]->asset() != nullptr, cases[i].found)
            << cases[i].name << " as " << AssetKindName(cases[i].kind);
    }
    EXPECT_TRUE(log.Entries().empty()) << "a missing asset is no error";

    auto clip = requests[2]->AssetAs<AudioClip>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->format(), SampleFormat::S16);
    // 4000 samples divided by 8000 a second.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);

    auto material = requests[3]->AssetAs<Material>();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), "UI/Tint");
    EXPECT_EQ(material->color(), (Color{0, 0.5f, 1, 1}));
    // The material's texture is the same object that the request for dot returned, so a reference
    // and a direct load share one instance.
    EXPECT_EQ(material->mainTexture(), requests[0]->asset());

    EXPECT_EQ(requests[4]->AssetAs<TextAsset>()->text(), "plain words");
    // Any takes the first entry of that name in archive order: dot.png before dot.wav.
    EXPECT_EQ(requests[5]->asset(), requests[0]->asset());
}

TEST_F(AssetBundleTest, LoadingAgainGivesTheSameObjectAndASpriteSharesTheTexture) {
    auto common = Open("ui/common.zindle3d");
    auto first = common->LoadAssetAsync("dot", AssetKind::Sprite);
    // Made while the first request is still pending, so the two must agree on one object even
    // though neither was finished when the other was made.
    auto second = common->LoadAssetAsync("dot", AssetKind::Sprite);
    engine.Step();
    ASSERT_NE(first->asset(), nullptr);
    EXPECT_EQ(first->asset(), second->asset());
    // The synchronous path has to return the object that the asynchronous one produced.
    EXPECT_EQ(first->asset(), common->LoadAsset("dot", AssetKind::Sprite));
    auto sprite = first->AssetAs<Sprite>();
    EXPECT_EQ(sprite->texture(), common->LoadAsset<Texture2D>("dot"));
    // The sprite covers its whole 3 by 2 texture.
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 3, 2}));
}

TEST_F(AssetBundleTest, ATemplateIsADetachedTreeWhoseCrossBundleReferenceNeedsThatBundleLoaded) {
    auto bag = Open("ui/bag.zindle3d");
    {
        LogCapture log;
        // The bundle that holds dot is not open yet, so the load fails as a whole instead of
        // giving a panel with an empty sprite.
        EXPECT_EQ(bag->LoadAsset("BagPanel", AssetKind::Template), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "ui/bag.zindle3d/BagPanel.prefab.json"))
            << ::testing::PrintToString(log.Texts());
    }
    auto common = Open("ui/common.zindle3d");
    // The earlier failure is not remembered: the same load succeeds once the other bundle is open.
    auto request = bag->LoadAssetAsync("BagPanel", AssetKind::Template);
    engine.Step();
    auto panel = request->AssetAs<SceneObject>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsDetached());
    EXPECT_EQ(panel->GetName(), "BagPanel");
    EXPECT_EQ(panel->GetTransform().ChildCount(), 1);
    auto holder = panel->GetComponent<AssetHolder>();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->sprite, common->LoadAsset<Sprite>("dot"));
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u) << "a template does not enter the scene";

    // Within its own bundle a template finds assets whether or not they were loaded before.
    auto icon = common->LoadAsset<SceneObject>("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<AssetHolder>()->sprite, holder->sprite);
    LogCapture log;
    // Loop's reference leads back to Loop while it is still being built. The load has to notice
    // this and give up, since following the reference would never end.
    EXPECT_EQ(common->LoadAsset<SceneObject>("Loop"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "ui/common.zindle3d/Loop.prefab.json: it refers to itself"))
        << ::testing::PrintToString(log.Texts());
}

TEST_F(AssetBundleTest, AnAssetThatCannotBeBuiltIsLoggedAndEmpty) {
    auto bag = Open("ui/bag.zindle3d");
    LogCapture log;
    // Two different failures: a component type that nobody registered, and a file whose bytes are
    // no picture. Both requests must still become done, or a routine waiting for them would never
    // resume.
    auto unknown = bag->LoadAssetAsync("Unknown", AssetKind::Template);
    auto broken = bag->LoadAssetAsync("Broken", AssetKind::Sprite);
    engine.Step();
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_EQ(unknown->asset(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ui/bag.zindle3d/Unknown.prefab.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope.Missing"))
        << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(broken->IsDone());
    EXPECT_EQ(broken->asset(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ui/bag.zindle3d/Broken.png"));
}

TEST_F(AssetBundleTest, UnloadingWithDestroyMakesLoadedAssetsAbsent) {
    auto common = Open("ui/common.zindle3d");
    auto bag = Open("ui/bag.zindle3d");
    // Unlike a shared pointer, a handle does not keep its target alive; it tests false once the
    // target is gone or destroyed.
    Handle<Texture2D> texture = common->LoadAsset<Texture2D>("dot");
    Handle<SceneObject> panel = bag->LoadAsset<SceneObject>("BagPanel");
    ASSERT_TRUE(texture);
    ASSERT_TRUE(panel);
    // Deliberately left unfinished when the bundle is unloaded, to see what becomes of a request
    // in flight.
    auto pending = common->LoadAssetAsync("notes", AssetKind::Text);
    Handle<AssetBundle> handle(common);

    common->Unload(true);
    bag->Unload(true);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(panel);
    // The handle reports the bundle as absent although common still points to the object, so
    // absence follows from unloading and not from the last owner letting go.
    EXPECT_FALSE(handle);
    EXPECT_EQ(AssetBundle::FindLoaded("ui/common.zindle3d"), nullptr);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // The object can still be called through the pointer, but it finds nothing any more.
    EXPECT_EQ(common->LoadAsset("dot"), nullptr);
    engine.Step();
    // The interrupted request still finishes, with no asset, instead of staying pending.
    EXPECT_TRUE(pending->IsDone());
    EXPECT_EQ(pending->asset(), nullptr);
}

TEST_F(AssetBundleTest, UnloadingWithoutDestroyKeepsAssetsUntilNothingUsesThem) {
    auto common = Open("ui/common.zindle3d");
    // Held by a shared pointer, while loose below is known only through a handle. That difference
    // decides which of the two survives the sweep for unused assets.
    std::shared_ptr<AudioClip> held = common->LoadAsset<AudioClip>("dot");
    Handle<AudioClip> heldHandle(held);
    Handle<TextAsset> loose = common->LoadAsset<TextAsset>("notes");
    common->Unload(false);
    EXPECT_TRUE(heldHandle);
    EXPECT_TRUE(loose) << "kept alive after the bundle is gone";
    EXPECT_EQ(AssetBundle::FindLoaded("ui/common.zindle3d"), nullptr);

    // Removes what has no owner outside the resource system: the text goes, and the clip stays
    // because held still owns it.
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(loose);
    EXPECT_TRUE(heldHandle);
    EXPECT_EQ(held->samples(), 4000u);

    // A bundle opened again gives new objects.
    auto again = Open("ui/common.zindle3d");
    // The old clip is still alive at this point, so the inequality shows that the new bundle does
    // not pick up objects from the unloaded one.
    EXPECT_NE(again->LoadAsset<AudioClip>("dot"), held);
}

TEST_F(AssetBundleTest, DamagedOrForeignBytesAreLoggedNamingTheBundle) {
    std::string good = dir.Read("out/StreamingAssets/ui/common.zindle3d");
    // The corrupt case keeps the file's length and overwrites 200 bytes from offset 40, so copying
    // resumes at 40 + 200 = 240. This needs a packed bundle of at least 240 bytes, because substr
    // throws when the start lies past the end.
    const std::pair<std::string, std::string> inputs[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupt", good.substr(0, 40) + std::string(200, '\x5a') + good.substr(240)},
        {"foreign", tovrin::test::SolidPng(2, 2, kRed)},
        {"empty", ""},
    };
    for (const auto& [label, bytes] : inputs) {
        LogCapture log;
        // The second argument names the bundle. Bytes in memory have no path, so this name is what
        // the error can show.
        EXPECT_EQ(AssetBundle::LoadFromMemory(bytes, label + ".zindle3d"), nullptr) << label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, label + ".zindle3d")) << label;
    }
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile(dir.Path() / "nowhere.zindle3d"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere.zindle3d"));
    // None of the failed opens may leave a bundle behind in the list.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, ScriptEntriesReadAsText) {
    auto scripts = Open("lua/lua.zindle3d");
    // ReadText wants the full entry name with its last extension, unlike LoadAsset, which takes
    // names without one.
    EXPECT_EQ(scripts->ReadText("Main.lua.bytes"), "function Main() end\n");
    EXPECT_EQ(scripts->ReadText("Main.lua"), std::nullopt);
    scripts->Unload(false);
    EXPECT_EQ(scripts->ReadText("Main.lua.bytes"), std::nullopt);
}

TEST_F(AssetBundleTest, BundleNamesFollowTheManifestSpelling) {
    // The name is put in lower case and given the extension unless it already has it.
    // StreamingAssets, which holds the manifest, is the exception and keeps its spelling without
    // an extension.
    EXPECT_EQ(AssetBundle::PathForName("UI/Bag"), "ui/bag.zindle3d");
    EXPECT_EQ(AssetBundle::PathForName("bag.zindle3d"), "bag.zindle3d");
    EXPECT_EQ(AssetBundle::PathForName("Sound_Asset"), "sound_asset.zindle3d");
    EXPECT_EQ(AssetBundle::PathForName("StreamingAssets"), "StreamingAssets");
}

}  // namespace
}  // namespace zindle
