/*
 * Checks how a canvas fits its rectangle to the screen or to a camera's view, and how canvases and
 * groups decide draw order, alpha and interaction. The size tests change the screen, canvas or
 * camera, force a layout, and then compare the rectangle's world corners with the expected screen
 * corners. The order tests build small hierarchies and read back the collected draw list. Layout
 * has to be forced after a change here, because these tests read the rectangle without stepping a
 * frame.
 */
#include "platform/ui/Canvas.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiDrawOrder.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zindle::ui {
namespace {

using ::testing::ElementsAre;

class CanvasTest : public tovrin::test::UiFixture {
  protected:
    RectTransform& CanvasRect() {
        return static_cast<RectTransform&>(canvasObject->GetTransform());
    }

    // Forces a layout, then compares the corners in the order bottom left, top left, top right,
    // bottom right. With a null camera the world x and y are taken as screen pixels directly;
    // otherwise the camera projects them first.
    void ExpectScreenCorners(const Camera* camera, glm::vec2 screen) {
        Canvas::ForceUpdateCanvases(engine.GetScene());
        auto corners = CanvasRect().GetWorldCorners();
        glm::vec2 expected[4] = {{0, 0}, {0, screen.y}, screen, {screen.x, 0}};
        for (int i = 0; i < 4; ++i) {
            glm::vec2 onScreen =
                camera ? glm::vec2(camera->WorldToScreenPoint(corners[i])) : glm::vec2(corners[i]);
            EXPECT_NEAR(onScreen.x, expected[i].x, 1e-2f) << "corner " << i;
            EXPECT_NEAR(onScreen.y, expected[i].y, 1e-2f) << "corner " << i;
        }
    }

    std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (auto& item : CollectDrawOrder(engine.GetScene()))
            names.push_back(item.graphic->GetName());
        return names;
    }
};

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenInDesignUnits) {
    Canvas::ForceUpdateCanvases(engine.GetScene());
    EXPECT_EQ(CanvasRect().GetRect().size(), glm::vec2(1080, 1920));
    ExpectScreenCorners(nullptr, {1080, 1920});

    zindle::Application::Install(engine).setScreenSize(720, 1280);
    canvas->setReferenceResolution({1080, 1920});
    Canvas::ForceUpdateCanvases(engine.GetScene());
    // Both axes give the same ratio, 720 / 1080 = 1280 / 1920 = 2/3, so the width or height
    // preference plays no part yet.
    EXPECT_NEAR(canvas->effectiveScaleFactor(), 720.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(CanvasRect().GetRect().width, 1080, 1e-2f) << "laid out at the design size";
    ExpectScreenCorners(nullptr, {720, 1280});

    zindle::Application::Of(engine).setScreenSize(1080, 1080);
    // On the square screen the axes disagree: 1080 / 1080 = 1 by width, 1080 / 1920 = 0.5625 by
    // height. A match of 1 picks the height, which keeps the rectangle 1920 units tall.
    canvas->setMatchWidthOrHeight(1);
    Canvas::ForceUpdateCanvases(engine.GetScene());
    EXPECT_NEAR(CanvasRect().GetRect().height, 1920, 1e-2f) << "following the height";
    ExpectScreenCorners(nullptr, {1080, 1080});
}

TEST_F(CanvasTest, CameraCanvasFillsTheCamerasViewAndIsHitThroughIt) {
    auto cameraObject = SceneObject::Create("UICamera");
    cameraObject->GetTransform().SetPosition({0, 0, -100});
    auto camera = cameraObject->AddComponent<Camera>();
    camera->setOrthographicSize(5);
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    ExpectScreenCorners(camera.Get(), {1080, 1920});
    // The camera stands at z = -100, so a plane 100 in front of it lies at z = 0.
    EXPECT_NEAR(CanvasRect().GetPosition().z, 0, 1e-4f) << "plane distance 100 in front";
    EXPECT_EQ(canvas->eventCamera(), camera.Get());

    auto box = Box("Box", {200, -300}, {100, 100});
    std::vector<RaycastResult> hits;
    PointerEventData data(&events);
    data.position = Screen({200, -300});
    events.RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, box);
    EXPECT_EQ(hits[0].eventCamera.Get(), camera.Get());
    EXPECT_NEAR(hits[0].distance, 100, 1e-3f);
    // The box spans x from 150 to 250, so 260 misses it by 10. The same vector is passed again, so
    // this also checks that the earlier hit is not left in it.
    data.position = Screen({260, -300});
    events.RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());

    // The pointer works the same: a press on the box reaches it.
    Press({200, -300});
    EXPECT_EQ(events.pointerEventData().pointerPressRaycast.gameObject, box);
}

TEST_F(CanvasTest, DrawOrderFollowsCanvasesThenHierarchyAndCarriesGroupAlpha) {
    auto a = Box("A", {0, 0}, {10, 10});
    Box("A1", {0, 0}, {10, 10}, a.Get());
    Box("B", {0, 0}, {10, 10});
    auto popup = SceneObject::Create("Popup", nullptr, true);
    auto popupCanvas = popup->AddComponent<Canvas>();
    Box("P", {0, 0}, {10, 10}, popup.Get());
    SceneObject::Create("Loose", nullptr, true)->AddComponent<Image>();  // under no canvas
    // A child follows its parent and precedes the parent's next sibling. "Loose" is absent because
    // no canvas stands above it.
    EXPECT_THAT(DrawOrder(), ElementsAre("A", "A1", "B", "P"));

    popupCanvas->setSortingOrder(-1);
    EXPECT_THAT(DrawOrder(), ElementsAre("P", "A", "A1", "B"));

    auto group = a->AddComponent<CanvasGroup>();
    group->setAlpha(0.5f);
    auto inner = a->GetTransform().GetChild(0).GetSceneObject().AddComponent<CanvasGroup>();
    inner->setAlpha(0.5f);
    auto items = CollectDrawOrder(engine.GetScene());
    // The list is now P, A, A1, B, so index 1 is A with its own 0.5 and index 2 is A1 with 0.5 *
    // 0.5 = 0.25.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.25f);
    inner->setIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->GetSceneObject()), 0.5f);
    // Index 3 is B, a sibling of A, so neither group touches it. These items were collected before
    // the ignore flag was set.
    EXPECT_FLOAT_EQ(items[3].alpha, 1.0f);
    group->setAlpha(7);
    // Alpha is clamped, so 7 is stored as 1.
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(CanvasTest, GroupsForbidInteractionBelowThemUpToAnIgnoringGroup) {
    auto panel = Box("Panel", {0, 0}, {10, 10});
    auto item = Box("Item", {0, 0}, {10, 10}, panel.Get());
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(*item));
    auto outer = panel->AddComponent<CanvasGroup>();
    outer->setInteractable(false);
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(*item));
    auto own = item->AddComponent<CanvasGroup>();
    own->setIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(*item));
    own->SetEnabled(false);
    // A disabled group counts as absent: its ignore flag no longer shields the item, and the outer
    // group forbids interaction again.
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(*item));
}

}  // namespace
}  // namespace zindle::ui
