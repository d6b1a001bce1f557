/*
 * Exercises loading by path from a packed content folder, and the sharing and freeing of what was
 * loaded. The fixture writes source files, packs them and points the application's data path at
 * the output; each test then asks Resources for paths relative to its folder. Loaded objects are
 * shared between calls, so many checks compare identity and not just content. That shared state is
 * static and outlives a single test, which matters for the one that counts held objects.
 */
#include "platform/resource/Resources.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/resource/AssetBundle.h"
#include "platform/resource/TextAsset.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "support/AssetFixtures.h"

namespace zindle {
namespace {

using tovrin::test::AssetHolder;

// Member order matters: content is built from dir, so dir has to be declared before it. The engine
// is ready by the time the constructor body installs the application on it.
class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() : content(dir) {
        AssetHolder::Register();
        // 2205 frames at 22050 per second make the 0.1 s that the first test expects. The text
        // file beside it shares the name up to the extension, so a load has to choose by kind.
        content.Add("resources/Sound/click.wav", tovrin::test::PcmWav(22050, 2, 2205));
        content.Add("resources/Sound/click.txt", "words beside the sound");
        content.Add("resources/Loading/Bar.prefab.json",
                    tovrin::test::HolderPrefab("Bar", "sprite", R"({"resource": "Loading/fill"})"));
        content.Add("resources/Loading/fill.png", tovrin::test::SolidPng(4, 1, {0, 255, 0, 255}));
        content.Add("resources/Loading/Wide.prefab.json",
                    tovrin::test::HolderPrefab("Wide", "texture",
                                               R"({"asset": "dot", "bundle": "common"})"));
        // Found by path but impossible to decode, which separates a broken file from a missing
        // one.
        content.Add("resources/bad.wav", "RIFF, but nothing more");
        content.Add("bundles/Common/dot.png", tovrin::test::SolidPng(1, 1, {9, 9, 9, 9}));
        content.Pack();
        zindle::Application::Install(engine).setDataPath(content.Out().string());
    }

    tovrin::test::TempDir dir;
    tovrin::test::PackedContent content;
    Engine engine;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndKind) {
    EXPECT_EQ(Resources::Folder(), content.Out() / "Resources");
    auto clip = Resources::Load<AudioClip>("Sound/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "click");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_DOUBLE_EQ(clip->length(), 0.1);
    // The typed and the untyped call have to return the same object, not two equal ones.
    EXPECT_EQ(Resources::Load("Sound/click", AssetKind::AudioClip), clip);
    EXPECT_EQ(Resources::Load<TextAsset>("Sound/click")->text(), "words beside the sound");
    // Any takes the first file by name: click.txt sorts before click.wav.
    EXPECT_NE(std::dynamic_pointer_cast<TextAsset>(Resources::Load("Sound/click")), nullptr);

    LogCapture log;
    // Near misses of a file that exists: wrong case, an extension, a missing folder part, the
    // folder itself, a path that leaves the folder and comes back, and stray slashes. None of them
    // is normalised into a match.
    for (const char* missing : {"Sound/Click", "Sound/click.wav", "click", "Sound", "Nowhere/x",
                                "../out/Resources/Sound/click", "/Sound/click", "Sound//click", ""})
        EXPECT_EQ(Resources::Load(missing), nullptr) << missing;
    EXPECT_EQ(Resources::Load<Material>("Sound/click"), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "a missing resource is no error";
}

TEST_F(ResourcesTest, TemplatesAndSpritesComeFromTheirFiles) {
    auto bar = Resources::Load<SceneObject>("Loading/Bar");
    ASSERT_NE(bar, nullptr);
    // A loaded prefab is a template outside the scene.
    EXPECT_TRUE(bar->IsDetached());
    auto holder = bar->GetComponent<AssetHolder>();
    ASSERT_TRUE(holder);
    ASSERT_NE(holder->sprite, nullptr);
    // The reference inside the prefab and a direct load by path lead to one shared sprite, and
    // below it to one shared texture.
    EXPECT_EQ(holder->sprite, Resources::Load<Sprite>("Loading/fill"));
    EXPECT_EQ(holder->sprite->texture(), Resources::Load<Texture2D>("Loading/fill"));
    EXPECT_EQ(holder->sprite->texture()->width(), 4);

    // A reference into a bundle needs the bundle loaded.
    {
        LogCapture log;
        // One reference that cannot be resolved fails the whole prefab; no half-filled object
        // comes back.
        EXPECT_EQ(Resources::Load<SceneObject>("Loading/Wide"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources/Loading/Wide.prefab.json"));
    }
    auto common = AssetBundle::LoadFromFile(content.StreamingAssets() / "common.zindle3d");
    // The same path now succeeds, so the earlier failure was not remembered.
    auto wide = Resources::Load<SceneObject>("Loading/Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetComponent<AssetHolder>()->texture, common->LoadAsset<Texture2D>("dot"));
}

TEST_F(ResourcesTest, AFileThatCannotBeBuiltIsLogged) {
    LogCapture log;
    EXPECT_EQ(Resources::Load("bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources/bad.wav"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesWhatNothingHolds) {
    // Clears whatever earlier tests left loaded, so that the counts below start from zero.
    Resources::UnloadUnusedAssets();
    // A Handle does not keep its object alive, while the shared_ptr on the next line does. The
    // clip therefore has no owner here besides Resources.
    Handle<AudioClip> dropped = Resources::Load<AudioClip>("Sound/click");
    std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>("Loading/fill");
    Handle<Texture2D> texture = Resources::Load<Texture2D>("Loading/fill");
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(texture);
    // The clip, the sprite and the texture.
    EXPECT_EQ(Resources::HeldCount(), 3u);

    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(dropped) << "nothing holds the clip";
    EXPECT_TRUE(texture) << "the sprite holds its texture";
    EXPECT_EQ(Resources::Load<Sprite>("Loading/fill"), sprite);

    sprite.reset();
    // Both go in one call, although the texture was still held by the sprite when the call began.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    EXPECT_FALSE(texture);
    EXPECT_EQ(Resources::HeldCount(), 0u);
    // Loaded again, it is a new object.
    EXPECT_NE(Resources::Load<Texture2D>("Loading/fill"), nullptr);
}

}  // namespace
}  // namespace zindle
