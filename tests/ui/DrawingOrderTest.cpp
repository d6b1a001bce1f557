// The fixed drawing orders: UIDepth through canvases and renderers, SZUIRenderQueue through
// the shared material's queue; both change what a drawn screen shows on top.

#include <gtest/gtest.h>

#include "platform/graphics/Camera.h"
#include "platform/graphics/ObjectRenderer.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiDrawListProvider.h"
#include "support/ScreenPixels.h"
#include "ui/SZUIRenderQueue.h"
#include "ui/UIDepth.h"

namespace tovrin {
namespace {

using zindle::Handle;
using zindle::Rgba8;
using zindle::SceneObject;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};

/// A 200 x 120 screen drawn offscreen; an orthographic camera seeing 1 world unit per pixel,
/// and a canvas drawn through it (1 UI unit per pixel, origin at the screen centre).
class DrawingOrderTest : public ::testing::Test {
  protected:
    DrawingOrderTest() {
        auto application = std::make_unique<zindle::Application>();
        application->setScreenSize(kWidth, kHeight);
        zindle::Application::Install(engine, std::move(application));
        system = &zindle::RenderSystem::Install(engine,
                                                zindle::Renderer::CreateOffscreen(kWidth, kHeight));
        zindle::ui::InstallUiDrawing(engine);
        auto cameraObject = SceneObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<zindle::Camera>();
        camera->setOrthographic(true);
        // The orthographic size is half the visible height: 60 units up and 60 down over 120
        // pixels gives one unit per pixel.
        camera->setOrthographicSize(kHeight / 2.0f);
        canvasObject = SceneObject::Create("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<zindle::ui::Canvas>();
        // Drawn through the camera, the canvas is sorted together with the sprites, which is what
        // these tests compare.
        canvas->setRenderMode(zindle::ui::Canvas::RenderMode::ScreenSpaceCamera);
        canvas->setWorldCamera(camera);
    }

    // A 40 x 40 image reaching 20 units each way from its centre. Later boxes are later siblings,
    // so they draw over earlier ones by default. The cast relies on the true passed to Create(),
    // which asks for a RectTransform.
    Handle<SceneObject> Box(const char* name, glm::vec2 centre, zindle::Color color) {
        auto box = SceneObject::Create(name, canvasObject.Get(), true);
        auto& rect = static_cast<zindle::RectTransform&>(box->GetTransform());
        rect.setSizeDelta({40, 40});
        rect.setAnchoredPosition(centre);
        box->AddComponent<zindle::ui::Image>()->setColor(color);
        return box;
    }
    // A red 30 x 30 sprite reaching 15 units each way, so a box at the same centre hides it
    // completely when drawn on top. Sprites given the same material share its render queue.
    Handle<zindle::SpriteRenderer> Sprite(const char* name, glm::vec2 centre,
                                          std::shared_ptr<zindle::Material> material) {
        auto object = SceneObject::Create(name);
        object->GetTransform().SetPosition({centre, 0});
        auto sprite = object->AddComponent<zindle::SpriteRenderer>();
        sprite->color = zindle::Color{1, 0, 0, 1};
        sprite->size = {30, 30};
        sprite->setSharedMaterial(std::move(material));
        return sprite;
    }
    /// The pixel at a point in canvas units (from the screen centre, y up).
    Rgba8 At(glm::vec2 point) {
        // Every call runs one engine frame before reading, so changes made to components since the
        // last call take effect here. The y axis is flipped for the screen: point (0, 30) reads
        // pixel (100, 30).
        engine.Step();
        tovrin::test::ScreenPixels screen(system->GetRenderer());
        return screen.At(kWidth / 2 + static_cast<int>(point.x),
                         kHeight / 2 - static_cast<int>(point.y));
    }

    // Declared first and so destroyed last, after the handles to its objects.
    zindle::Engine engine;
    zindle::RenderSystem* system = nullptr;
    Handle<zindle::Camera> camera;
    Handle<SceneObject> canvasObject;
    Handle<zindle::ui::Canvas> canvas;
};

TEST_F(DrawingOrderTest, AFixedUiOrderWinsOverSiblingOrder) {
    auto first = Box("First", {0, 0}, {1, 0, 0, 1});
    // Spans x from -10 to 30 while First spans -20 to 20, so both cover the sampled centre.
    Box("Second", {10, 0}, {0, 0, 1, 1});
    EXPECT_EQ(At({0, 0}), kBlue) << "the later sibling is on top";
    auto depth = first->AddComponent<UIDepth>();
    depth->order = 5;
    EXPECT_EQ(At({0, 0}), kRed);
    auto added = first->GetComponent<zindle::ui::Canvas>();
    ASSERT_TRUE(added) << "a canvas of its own was added";
    // Without its own sorting the nested canvas would stay in its parent's order and the 5 would
    // have no effect.
    EXPECT_TRUE(added->overrideSorting());
    EXPECT_EQ(added->sortingOrder(), 5);
}

TEST_F(DrawingOrderTest, AHigherSortingLayerDrawsOverAHigherSortingOrder) {
    Box("Panel", {0, 0}, {0, 0, 1, 1});
    auto ship = Sprite("Ship", {0, 0}, nullptr);
    EXPECT_EQ(At({0, 0}), kBlue) << "on layer 0 the camera's canvas draws over renderers";
    ship->setSortingLayer(1);
    // The low order is deliberate: the ship must win by its layer alone, against a canvas whose
    // order is higher.
    ship->setSortingOrder(-100);
    EXPECT_EQ(At({0, 0}), kRed);
    auto escort = Sprite("Escort", {0, 0}, nullptr);
    escort->color = zindle::Color{0, 1, 0, 1};
    // Stays on layer 0 with order 100. If orders were compared across layers, the centre would
    // turn green.
    escort->setSortingOrder(100);
    EXPECT_EQ(At({0, 0}), kRed) << "order counts within a layer only";
}

TEST_F(DrawingOrderTest, AFixedRendererOrderSetsEveryActiveRendererBelow) {
    Box("Panel", {0, 0}, {0, 0, 1, 1});
    auto parent = Sprite("Ship", {0, 0}, nullptr);
    // The flag spans x from -30 to 0 and the ship from -15 to 15, so x = -18 shows the flag alone.
    // The parent stands at the origin, so parenting does not move the flag.
    auto child = Sprite("Flag", {-15, 0}, nullptr);
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_EQ(At({0, 0}), kBlue) << "at equal order the camera's canvas draws over renderers";
    EXPECT_EQ(At({-18, 0}), kBlue);
    auto depth = parent->GetSceneObject().AddComponent<UIDepth>();
    // With isUI off, the order goes to the renderers of the object and its children, and no canvas
    // is added.
    depth->isUI = false;
    depth->order = 1;
    EXPECT_EQ(At({0, 0}), kRed);
    EXPECT_EQ(At({-18, 0}), kRed);
    EXPECT_EQ(child->sortingOrder(), 1);
    EXPECT_FALSE(parent->GetSceneObject().GetComponent<zindle::ui::Canvas>());
}

TEST_F(DrawingOrderTest, ARenderQueueAboveTheUisDrawsEveryUserOfTheMaterialOnTop) {
    Box("Left", {-40, 0}, {0, 0, 1, 1});
    Box("Right", {40, 0}, {0, 0, 1, 1});
    auto shared = std::make_shared<zindle::Material>("Glow");
    auto left = Sprite("LeftGlow", {-40, 0}, shared);
    Sprite("RightGlow", {40, 0}, shared);
    // A control with its own material, hidden under the Top box; it would show green if the queue
    // change reached it.
    auto other = Sprite("Plain", {0, 30}, nullptr);
    other->color = zindle::Color{0, 1, 0, 1};
    Box("Top", {0, 30}, {0, 0, 1, 1});
    EXPECT_EQ(At({-40, 0}), kBlue);

    // Only the left sprite gets the component. The right one changes because both point to the
    // same material object.
    auto queue = left->GetSceneObject().AddComponent<SZUIRenderQueue>();
    queue->renderQueue = 3100;
    EXPECT_EQ(At({-40, 0}), kRed);
    EXPECT_EQ(At({40, 0}), kRed) << "the material is shared";
    EXPECT_EQ(At({0, 30}), kBlue) << "other materials keep their queue";
    EXPECT_NE(At({0, 30}), kGreen);

    queue->renderQueue = 2000;  // applied again every frame while enabled
    EXPECT_EQ(At({-40, 0}), kBlue);
}

TEST_F(DrawingOrderTest, RunOnlyOnceAppliesTheQueueOnceThenDisables) {
    Box("Panel", {0, 0}, {0, 0, 1, 1});
    auto shared = std::make_shared<zindle::Material>("Glow");
    auto sprite = Sprite("Glow", {0, 0}, shared);
    auto queue = sprite->GetSceneObject().AddComponent<SZUIRenderQueue>();
    queue->renderQueue = 3100;
    queue->runOnlyOnce = true;
    // Reading the pixel runs the frame in which the queue is applied and the component turns
    // itself off, so IsEnabled() is checked afterwards.
    EXPECT_EQ(At({0, 0}), kRed);
    EXPECT_FALSE(queue->IsEnabled());
    // Lowers the queue on the material directly. A component still running would set 3100 again in
    // the next frame and the sprite would stay red.
    shared->setRenderQueue(3000);
    EXPECT_EQ(At({0, 0}), kBlue) << "a disabled component no longer forces the queue";
}

}  // namespace
}  // namespace tovrin
