/*
 * Checks how a camera maps points between world, viewport and screen, which rays it casts and how
 * cameras are found. Viewport points run from 0 to 1 and screen points are in pixels, both from
 * the bottom left; their z is the distance from the camera along its view, in world units, which
 * lets a point be mapped back. The fixture's engine has to exist before a camera is made, as
 * SceneObject::Create is given no scene. Tests that set no screen size count on 1080 by 1920.
 */
#include "platform/graphics/Camera.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace zindle {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
  protected:
    // Returns a plain reference that owns nothing, so it is good only while the scene object
    // lives.
    Camera& MakeCamera(glm::vec3 position) {
        auto object = SceneObject::Create("Camera");
        object->GetTransform().SetPosition(position);
        return *object->AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(CameraTest, OrthographicCameraMapsItsViewOntoTheScreen) {
    zindle::Application::Install(engine).setScreenSize(720, 1280);
    Camera& camera = MakeCamera({10, 20, -10});
    camera.setOrthographicSize(6.4f);  // 640 pixels per half height: 100 pixels per unit

    EXPECT_FLOAT_EQ(camera.aspect(), 720.0f / 1280.0f);
    // The view centre is the screen centre; the depth is the distance along the view.
    ExpectNear(camera.WorldToScreenPoint({10, 20, 0}), {360, 640, 10}, 1e-3f, "centre");
    // Half the width is 360 pixels or 3.6 units, and half the height 6.4, so this point is the top
    // right corner. Its depth is 5 - (-10) = 15.
    ExpectNear(camera.WorldToScreenPoint({13.6f, 26.4f, 5}), {720, 1280, 15}, 1e-2f, "corner");
    ExpectNear(camera.WorldToViewportPoint({6.4f, 13.6f, 0}), {0, 0, 10}, 1e-5f, "bottom left");
    // The way back: x is 10 - 3.6, y is 20 + 6.4 and z is 3 in front of the camera, -10 + 3 = -7.
    ExpectNear(camera.ScreenToWorldPoint({0, 1280, 3}), {6.4f, 26.4f, -7}, 1e-4f, "top left");
}

TEST_F(CameraTest, ProjectionsRoundTripForEveryKindOfCamera) {
    struct Case {
        const char* name;
        bool orthographic;
        float eulerZ;
        Rect rect;
    };
    // The last case covers the right half of the screen only, which changes both the aspect and
    // the offset of the screen points.
    const Case cases[] = {
        {"orthographic", true, 0, {0, 0, 1, 1}},
        {"perspective", false, 0, {0, 0, 1, 1}},
        {"rotated orthographic", true, 30, {0, 0, 1, 1}},
        {"half-screen perspective", false, 0, {0.5f, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        Camera& camera = MakeCamera({1, -2, -50});
        camera.setOrthographic(c.orthographic);
        camera.setRect(c.rect);
        camera.GetTransform().SetEulerZ(c.eulerZ);
        for (glm::vec3 world :
             {glm::vec3(0, 0, 0), glm::vec3(3.5f, -1.25f, 10), glm::vec3(-4, 7, -20)}) {
            glm::vec3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f,
                       std::string(c.name) + " via viewport");
            glm::vec3 screen = camera.WorldToScreenPoint(world);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f,
                       std::string(c.name) + " via screen");
            // A turn about z leaves the view direction alone, so this holds for the rotated camera
            // too. The depths are 50, 60 and 30, all in front of the camera.
            EXPECT_NEAR(viewport.z, world.z + 50, 1e-3f) << c.name << ": depth along the view";
        }
    }
}

TEST_F(CameraTest, ScenePointCarriedThroughTwoCamerasLandsAtTheSameScreenPoint) {
    // A world point seen by one camera, unprojected through another camera at the same
    // viewport point, shows at the same place on the screen.
    Camera& scene = MakeCamera({0, 0, -10});
    scene.setOrthographicSize(9.6f);
    Camera& ui = MakeCamera({0, 0, -100});
    ui.setOrthographicSize(960);
    glm::vec3 viewport = scene.WorldToViewportPoint({2.5f, -4, 0});
    glm::vec3 onUi = ui.ViewportToWorldPoint(viewport);
    // The UI camera shows 960 / 9.6 = 100 times as much, so 2.5 and -4 become 250 and -400. The
    // depth of 10 is kept and counts from -100.
    ExpectNear(onUi, {250, -400, -90}, 1e-2f, "ui world point");
    ExpectNear(ui.WorldToScreenPoint(onUi), scene.WorldToScreenPoint({2.5f, -4, 0}), 1e-2f,
               "same screen point");
}

TEST_F(CameraTest, RaysThroughScreenPoints) {
    Camera& flat = MakeCamera({0, 0, -10});
    // The middle of the screen. The ray starts on the near plane, not at the camera itself.
    Ray ortho = flat.ScreenPointToRay({540, 960});
    ExpectNear(ortho.origin, {0, 0, -10 + flat.nearClipPlane()}, 1e-4f, "ortho origin");
    ExpectNear(ortho.direction, {0, 0, 1}, 1e-6f, "ortho direction");

    Camera& deep = MakeCamera({0, 0, -10});
    deep.setOrthographic(false);
    Ray corner = deep.ScreenPointToRay({1080, 1920});
    EXPECT_GT(corner.direction.x, 0);
    EXPECT_GT(corner.direction.y, 0);
    // Every point of the ray projects back onto the same screen point.
    glm::vec3 back = deep.WorldToScreenPoint(corner.GetPoint(25));
    // The depth is not compared: 25 is measured along a slanted ray, so the distance along the
    // view is shorter.
    EXPECT_NEAR(back.x, 1080, 1e-2f);
    EXPECT_NEAR(back.y, 1920, 1e-2f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndAllCamerasGoByDepth) {
    Camera& front = MakeCamera({0, 0, 0});
    front.setDepth(5);
    Camera& back = MakeCamera({0, 0, 0});
    back.setDepth(-1);
    Camera& off = MakeCamera({0, 0, 0});
    // A disabled camera must not appear in allCameras, so two of the three are expected.
    off.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    front.GetSceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &front);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    // Lower depth comes first. The cameras were made in the opposite order, so creation order
    // would fail here.
    EXPECT_EQ(all[0], &back);
    EXPECT_EQ(all[1], &front);
}

}  // namespace
}  // namespace zindle
