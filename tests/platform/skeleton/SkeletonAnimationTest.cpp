// A skeleton placed by a scene file in the world, drawn through the camera in its pose, and its
// asset kind loaded with its sprites.

#include "platform/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Sprite.h"
#include "platform/resource/AssetDecoder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/system/Application.h"
#include "platform/ui/UiDrawListProvider.h"
#include "support/ScreenPixels.h"

namespace zindle {
namespace {

using tovrin::test::ScreenPixels;

constexpr Rgba8 kUpperRed{255, 0, 0, 255};
constexpr Rgba8 kLowerBlue{0, 0, 255, 255};
// What a pixel holds where nothing was drawn. ChangedBounds is given this colour, so the box it
// returns encloses only what the skeleton painted.
constexpr Rgba8 kUnlitScreen{0, 0, 0, 255};

// An arm along the root's x axis holding a 40 x 20 picture centred 30 pixels out on it.
constexpr const char* kArmSkeleton = R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 50}],
    "slots": [{"name": "hand", "bone": "arm", "attachment": "open"}],
    "skins": {"default": {"hand": {"open": {"type": "region", "x": 30, "width": 40, "height": 20,
                                            "sprite": {"asset": "halves", "bundle": "race"}}}}}})";

// The same arm with an animation raising it a quarter turn over a second.
constexpr const char* kRaisingArmSkeleton = R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 50}],
    "slots": [{"name": "hand", "bone": "arm", "attachment": "open"}],
    "skins": {"default": {"hand": {"open": {"type": "region", "x": 30, "width": 40, "height": 20,
                                            "sprite": {"asset": "halves", "bundle": "race"}}}}},
    "animations": {"raise": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0},
                                                          {"time": 1, "angle": 90}]}}}}})";

// Stands in for the bundles: a map keyed by the text AssetRef::Describe gives, so {"asset":
// "halves", "bundle": "race"} is looked up as "race:halves". Tests fill it and may empty it again
// between loads.
struct RaceShelf : AssetResolver {
    std::map<std::string, std::shared_ptr<Object>> assets;
    std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index) override {
        auto it = assets.find(ref.Describe());
        // A missing key yields null rather than a failure here; reporting it is left to the
        // decoder. The requested type is ignored, so a test must store an object of the right kind
        // under each key.
        return it == assets.end() ? nullptr : it->second;
    }
};

/// Red over blue, the right half of an 8 x 8 texture whose left half is white: a sprite that is
/// only part of its texture.
std::shared_ptr<Sprite> HalvesSprite() {
    std::vector<Rgba8> pixels(8 * 8, Rgba8{255, 255, 255, 255});
    // Pixels are row-major, so index y * 8 + x with y below 4 colours the first four rows red.
    // Those rows end up as the top of the drawn picture.
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) pixels[y * 8 + x] = y < 4 ? kUpperRed : kLowerBlue;
    auto texture = std::make_shared<Texture2D>("halves", 8, 8, pixels);
    // The sprite is only 4 x 8 texels, but the attachment stretches it to 40 x 20, so one texel
    // covers 10 x 2.5 pixels in the setup pose.
    return std::make_shared<Sprite>("halves", texture, Rect{4, 0, 4, 8});
}

/// A 200 x 120 screen drawn offscreen; an orthographic camera sees one world unit per pixel with
/// the world's origin at the screen's centre.
class SkeletonAnimationTest : public ::testing::Test {
  protected:
    SkeletonAnimationTest() {
        tovrin::app::RegisterComponentTypes();
        auto application = std::make_unique<Application>();
        // Set before the pointer is moved into the engine, which leaves it empty. The size has to
        // agree with the offscreen renderer's, or the pixel positions expected below no longer
        // hold.
        application->setScreenSize(200, 120);
        Application::Install(engine, std::move(application));
        system = &RenderSystem::Install(engine, Renderer::CreateOffscreen(200, 120));
        ui::InstallUiDrawing(engine);
        auto eye = SceneObject::Create("Eye", nullptr);
        eye->GetTransform().SetPosition({0, 0, -10});
        auto camera = eye->AddComponent<Camera>();
        camera->setOrthographic(true);
        // Half the visible height in world units: 2 * 60 units over 120 pixels gives one unit per
        // pixel.
        camera->setOrthographicSize(60);
        shelf.assets["race:halves"] = HalvesSprite();
    }

    // Steps the engine once, then reads the renderer's picture, so changes made to bones or
    // transforms since the last call show in the result. Tests that need a chosen time step call
    // engine.Frame themselves.
    ScreenPixels Frame() {
        engine.Step();
        return ScreenPixels(system->GetRenderer());
    }

    Engine engine;
    RenderSystem* system = nullptr;
    RaceShelf shelf;
};

TEST_F(SkeletonAnimationTest, LoadsAsAnAssetWithItsSpritesResolved) {
    std::string error;
    auto asset = std::dynamic_pointer_cast<SkeletonDataAsset>(DecodeAssetFile(
        "Arm.skel.json", kArmSkeleton, "bundles/Race/Arm.skel.json", shelf, &error));
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->GetName(), "Arm");
    // Compares addresses: the asset must refer to the very sprite the shelf holds, not to an equal
    // copy.
    EXPECT_EQ(asset->SpriteAt(0), shelf.assets["race:halves"].get());

    // With the shelf empty the same file must fail to decode as a whole, instead of giving an
    // asset that lacks a picture.
    shelf.assets.clear();
    EXPECT_FALSE(DecodeAssetFile("Arm.skel.json", kArmSkeleton, "bundles/Race/Arm.skel.json", shelf,
                                 &error));
    EXPECT_EQ(error, "bundles/Race/Arm.skel.json: sprite race:halves not found");
}

TEST_F(SkeletonAnimationTest, ASceneFileSkeletonIsDrawnInItsPoseAndFollowsABonesRotation) {
    std::string error;
    // The shelf plays two parts: it supplies the sprite while the arm is decoded, then holds the
    // decoded arm for the scene file to find. The sprite must therefore be on the shelf first.
    shelf.assets["race:arm"] =
        DecodeAssetFile("Arm.skel.json", kArmSkeleton, "bundles/Race/Arm.skel.json", shelf, &error);
    ASSERT_TRUE(shelf.assets["race:arm"]) << error;
    SceneFileOptions options;
    options.assets = &shelf;
    auto loaded =
        SceneFile::LoadScene(SceneFile::Parse(R"({"objects": [{"name": "Hand", "components": [
            {"type": "ZindleEngine.SkeletonAnimation", "fields": {
                "skeletonData": {"asset": "arm", "bundle": "race"}, "sortingOrder": 3}}]}]})",
                                              "Race.scene.json"),
                             "Race.scene.json", options, SceneLoadMode::Additive);
    ASSERT_EQ(loaded.size(), 1u);
    auto skeleton = loaded[0]->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->sortingOrder(), 3);

    {
        // Screen x is 100 + world x and screen y is 60 - world y, so world x 10 and y 10 become
        // the corner (110, 50).
        SCOPED_TRACE("setup pose: world x 10 … 50, y -10 … 10");
        ScreenPixels screen = Frame();
        EXPECT_EQ(screen.ChangedBounds(kUnlitScreen), (Rect{110, 50, 40, 20}));
        // Both samples lie about 5 pixels from the colour border at y 60, roughly two texels, so
        // blending at the border cannot tint them.
        EXPECT_EQ(screen.At(130, 55), kUpperRed) << "the picture's top is up";
        EXPECT_EQ(screen.At(130, 65), kLowerBlue);
    }
    // No animation is playing, so a rotation written straight to the bone has to survive the next
    // step and reach the drawing.
    skeleton->GetSkeleton()->FindBone("arm")->rotation = 90;
    {
        SCOPED_TRACE("arm turned up: world x -10 … 10, y 10 … 50");
        ScreenPixels screen = Frame();
        EXPECT_EQ(screen.ChangedBounds(kUnlitScreen), (Rect{90, 10, 20, 40}));
        // A quarter turn anticlockwise takes the picture's top edge from y 10 to x -10, so red is
        // now on the left, at screen x 90 to 100.
        EXPECT_EQ(screen.At(95, 30), kUpperRed) << "the picture turned with the bone";
        EXPECT_EQ(screen.At(105, 30), kLowerBlue);
    }
    // The picture's centre, 30 units up the arm, comes to 15 after halving, and its 20 x 40 box
    // shrinks to 10 x 20. World y 25 is the top edge, hence screen y 60 - 25 = 35.
    loaded[0]->GetTransform().SetPosition({-60, 0, 0});
    loaded[0]->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    {
        SCOPED_TRACE("the object moved and halved: world x -65 … -55, y 5 … 25");
        // Empty when no pixel differs from the background, so it is checked before being
        // dereferenced.
        const std::optional<Rect> bounds = Frame().ChangedBounds(kUnlitScreen);
        ASSERT_TRUE(bounds.has_value());
        // Edges on pixel borders after a scale may round either way.
        EXPECT_NEAR(bounds->x, 35, 1.0f);
        EXPECT_NEAR(bounds->y, 35, 1.0f);
        EXPECT_NEAR(bounds->width, 10, 1.0f);
        EXPECT_NEAR(bounds->height, 20, 1.0f);
    }
}

TEST_F(SkeletonAnimationTest, ASceneFilesAnimationPlaysOnTheGameClockAtItsTimeScale) {
    std::string error;
    shelf.assets["race:arm"] = DecodeAssetFile("Arm.skel.json", kRaisingArmSkeleton,
                                               "bundles/Race/Arm.skel.json", shelf, &error);
    ASSERT_TRUE(shelf.assets["race:arm"]) << error;
    SceneFileOptions options;
    options.assets = &shelf;
    auto loaded =
        SceneFile::LoadScene(SceneFile::Parse(R"({"objects": [{"name": "Hand", "components": [
            {"type": "ZindleEngine.SkeletonAnimation", "fields": {
                "skeletonData": {"asset": "arm", "bundle": "race"}, "animationName": "raise",
                "loop": false, "timeScale": 2}}]}]})",
                                              "Race.scene.json"),
                             "Race.scene.json", options, SceneLoadMode::Additive);
    ASSERT_EQ(loaded.size(), 1u);
    auto skeleton = loaded[0]->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->animationName(), "raise");
    // A frame of zero length draws the animation at time 0, where its first key has the arm at
    // angle 0, the same box as the setup pose.
    engine.Frame(0);
    EXPECT_EQ(ScreenPixels(system->GetRenderer()).ChangedBounds(kUnlitScreen),
              (Rect{110, 50, 40, 20}))
        << "at its start";
    // At time scale 2, a quarter second of game time plays half a second of the animation: 0.5 *
    // 90 = 45 degrees.
    engine.Frame(0.25);
    EXPECT_NEAR(skeleton->GetSkeleton()->FindBone("arm")->rotation, 45.0f, 1e-3f);
    // These two frames bring the animation to 1.0 and then 1.5 seconds, past its last key at 1.
    // Because loop is false the arm must stay at 90 degrees; looping would have put it back at 45.
    engine.Frame(0.25);
    engine.Frame(0.25);
    EXPECT_EQ(ScreenPixels(system->GetRenderer()).ChangedBounds(kUnlitScreen),
              (Rect{90, 10, 20, 40}))
        << "raised, and held there at the end";
}

}  // namespace
}  // namespace zindle
