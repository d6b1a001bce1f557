// A skeleton drawn as a UI graphic: in canvas order, each slot with its own texture in the
// skeleton's draw order, and hit by the pointer within its pictures' box rather than its
// rectangle.

#include "platform/skeleton/SkeletonGraphic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiDrawListProvider.h"
#include "support/ScreenPixels.h"

namespace zindle {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tovrin::test::ScreenPixels;

constexpr Rgba8 kBackdropGrey{128, 128, 128, 255};
constexpr Rgba8 kCardGreen{0, 255, 0, 255};
constexpr Rgba8 kBadgeBlue{0, 0, 255, 255};

// A 40 x 40 green card behind a 20 x 20 blue badge on a bone 10 pixels up and right of the root.
constexpr const char* kBadgeSkeleton = R"({
    "bones": [{"name": "root"}, {"name": "badge", "parent": "root", "x": 10, "y": 10}],
    "slots": [{"name": "card", "bone": "root", "attachment": "card"},
              {"name": "badge", "bone": "badge", "attachment": "badge"}],
    "skins": {"default": {
        "card": {"card": {"type": "region", "width": 40, "height": 40,
                          "sprite": {"asset": "green", "bundle": "ui"}}},
        "badge": {"badge": {"type": "region", "width": 20, "height": 20,
                            "sprite": {"asset": "blue", "bundle": "ui"}}}}}})";

std::shared_ptr<Sprite> Plain(const char* name, Rgba8 color) {
    return Sprite::WholeOf(std::make_shared<Texture2D>(name, 2, 2, std::vector<Rgba8>(4, color)));
}

/// A 200 x 120 screen drawn offscreen under an overlay canvas (canvas units are pixels from the
/// screen's centre, y up) holding a grey backdrop and, after it, the skeleton at the centre.
class SkeletonGraphicTest : public ::testing::Test {
  protected:
    SkeletonGraphicTest() {
        auto application = std::make_unique<Application>();
        application->setScreenSize(200, 120);
        Application::Install(engine, std::move(application));
        system = &RenderSystem::Install(engine, Renderer::CreateOffscreen(200, 120));
        ui::InstallUiDrawing(engine);
        canvasObject = SceneObject::Create("Canvas", nullptr, true);
        canvasObject->AddComponent<ui::Canvas>();
        auto backdrop = SceneObject::Create("Backdrop", canvasObject.Get(), true);
        static_cast<RectTransform&>(backdrop->GetTransform()).setSizeDelta({200, 120});
        backdrop->AddComponent<ui::Image>()->setColor(Color{0.5f, 0.5f, 0.5f, 1});
        auto badge = SceneObject::Create("Badge", canvasObject.Get(), true);
        // A rectangle of no size: only the skeleton's pictures can be hit.
        static_cast<RectTransform&>(badge->GetTransform()).setSizeDelta({0, 0});
        graphic = badge->AddComponent<SkeletonGraphic>();
        graphic->setSkeletonData(std::make_shared<SkeletonDataAsset>(
            "Badge", SkeletonData::Parse(kBadgeSkeleton, "Badge.skel.json"),
            std::vector<std::shared_ptr<Sprite>>{Plain("green", kCardGreen),
                                                 Plain("blue", kBadgeBlue)}));
    }

    ScreenPixels Frame() {
        engine.Step();
        return ScreenPixels(system->GetRenderer());
    }

    /// The objects a pointer at `canvasPoint` hits, top-most first.
    std::vector<std::string> Hits(glm::vec2 canvasPoint) {
        ui::PointerEventData data(&events);
        data.position = canvasPoint + glm::vec2(100, 60);
        std::vector<ui::RaycastResult> results;
        events.RaycastAll(data, results);
        std::vector<std::string> names;
        for (auto& hit : results) names.push_back(hit.gameObject->GetName());
        return names;
    }

    Engine engine;
    RenderSystem* system = nullptr;
    ui::EventSystem& events = ui::EventSystem::Install(engine);
    Handle<SceneObject> canvasObject;
    Handle<SkeletonGraphic> graphic;
};

TEST_F(SkeletonGraphicTest, SlotsDrawWithTheirOwnTexturesInDrawOrderAfterEarlierGraphics) {
    // The card spans canvas x, y -20 … 20 (screen x 80 … 120, y 40 … 80), the badge 0 … 20
    // (screen x 100 … 120, y 40 … 60).
    {
        ScreenPixels screen = Frame();
        EXPECT_EQ(screen.At(10, 10), kBackdropGrey);
        EXPECT_EQ(screen.At(90, 70), kCardGreen);
        EXPECT_EQ(screen.At(110, 50), kBadgeBlue) << "the badge is drawn over the card";
    }
    graphic->GetSkeleton()->DrawOrder() = {1, 0};
    EXPECT_EQ(Frame().At(110, 50), kCardGreen) << "the card is now drawn last";
    graphic->GetSkeleton()->FindBone("badge")->x = -40;
    EXPECT_EQ(Frame().At(60, 50), kBadgeBlue) << "the badge moved with its bone, off the card";
}

TEST_F(SkeletonGraphicTest, APointerHitsTheGraphicWithinItsPicturesOnly) {
    EXPECT_THAT(Hits({15, 15}), ElementsAre("Badge", "Backdrop")) << "on the badge";
    EXPECT_THAT(Hits({-15, -15}), ElementsAre("Badge", "Backdrop")) << "on the card";
    EXPECT_THAT(Hits({25, 0}), ElementsAre("Backdrop")) << "right of both";
    graphic->GetSkeleton()->FindBone("badge")->x = 40;
    Frame();
    EXPECT_THAT(Hits({45, 15}), ElementsAre("Badge", "Backdrop")) << "the badge moved out there";
    graphic->GetSkeleton()->SetAttachment("card", "");
    graphic->GetSkeleton()->SetAttachment("badge", "");
    Frame();
    EXPECT_THAT(Hits({0, 0}), ElementsAre("Backdrop")) << "nothing shown, nothing to hit";
}

TEST_F(SkeletonGraphicTest, ACloneKeepsTheSettingsAndPosesOnItsOwn) {
    graphic->setSkin("");
    graphic->GetSkeleton()->FindBone("badge")->x = 40;
    auto copy =
        Clone(graphic->GetSceneObject(), canvasObject.Get())->GetComponent<SkeletonGraphic>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->skeletonData(), graphic->skeletonData());
    ASSERT_TRUE(copy->GetSkeleton());
    EXPECT_NE(copy->GetSkeleton(), graphic->GetSkeleton());
    EXPECT_EQ(copy->GetSkeleton()->FindBone("badge")->x, 10.0f) << "a pose of its own, set up";
    copy->GetSkeleton()->FindBone("badge")->x = -40;
    EXPECT_EQ(graphic->GetSkeleton()->FindBone("badge")->x, 40.0f);
}

}  // namespace
}  // namespace zindle
