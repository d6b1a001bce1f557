// A sprite renderer's rectangle as a camera sees it, mirrored by its flips, and a renderer's own
// material against the shared one.

#include "platform/graphics/Camera.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ObjectRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"

#include <gtest/gtest.h>

#include <memory>

namespace zindle {
namespace {

/// A 200 x 120 screen and an orthographic camera seeing one world unit per pixel.
class SpriteRendererTest : public ::testing::Test {
  protected:
    // The screen size is set before Install because the application is moved away there, which
    // leaves the local pointer null.
    SpriteRendererTest() {
        auto application = std::make_unique<Application>();
        application->setScreenSize(200, 120);
        Application::Install(engine, std::move(application));
        auto eye = SceneObject::Create("Eye");
        eye->GetTransform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->setOrthographic(true);
        // An orthographic size counts half the height of the view: 2 x 60 = 120 world units over
        // the 120 pixels of the screen.
        camera->setOrthographicSize(60);
        sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
        sprite->size = {40, 20};
    }

    /// Where the picture's top-left corner (texture coordinates (0, 0)) lands on the screen.
    glm::vec2 TopLeftOfThePicture() {
        // A fresh list for each call, so corners from an earlier flip can't be found again.
        DrawList list;
        sprite->AppendTo(list, *camera, 120);
        // The corner is found by its texture coordinates and not by its index, so the order in
        // which the vertices are listed doesn't matter. Comparing floats exactly works because 0
        // is represented exactly.
        for (const DrawVertex& vertex : list.Vertices())
            if (vertex.uv == glm::vec2(0, 0)) return vertex.position;
        // This marks the test as failed without ending it; the (0, 0) returned next matches none
        // of the expected corners either.
        ADD_FAILURE() << "no corner carries the picture's top left";
        return {};
    }

    // Declared before the handles, so it is destroyed after them.
    Engine engine;
    Handle<Camera> camera;
    Handle<SpriteRenderer> sprite;
};

TEST_F(SpriteRendererTest, FlipsMirrorThePictureOnItsRectangle) {
    struct Case {
        bool flipX, flipY;
        glm::vec2 corner;
    };
    // The 40 x 20 sprite is centred on the screen at (100, 60) and covers x 80 to 120 and y 50 to
    // 70. Flipping x moves the picture's left edge from 80 to 120 while the rectangle stays where
    // it is.
    const Case cases[] = {
        {false, false, {80, 50}},
        {true, false, {120, 50}},
        {false, true, {80, 70}},
        {true, true, {120, 70}},
    };
    for (const Case& c : cases) {
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        const glm::vec2 corner = TopLeftOfThePicture();
        EXPECT_NEAR(corner.x, c.corner.x, 1e-3f) << c.flipX << c.flipY;
        EXPECT_NEAR(corner.y, c.corner.y, 1e-3f) << c.flipX << c.flipY;
    }
}

TEST_F(SpriteRendererTest, ARenderersOwnMaterialIsACopyMadeOnceAndLeavesTheSharedOneAlone) {
    MaterialDescription red;
    red.shader = "Sprites";
    red.color = {1, 0, 0, 1};
    auto shared = std::make_shared<Material>("Red", red);
    sprite->setSharedMaterial(shared);
    const std::shared_ptr<Material> own = sprite->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->shader(), "Sprites");
    EXPECT_EQ(own->color(), Color(1, 0, 0, 1));
    // Changing the copy to green must not reach the shared material, which is still red on the
    // next line.
    own->setColor({0, 1, 0, 1});
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->material(), own) << "made once";
    EXPECT_EQ(sprite->sharedMaterial(), own) << "and drawn with";
    sprite->setSharedMaterial(shared);
    EXPECT_NE(sprite->material(), own) << "a new shared material ends the ownership";
}

}  // namespace
}  // namespace zindle
