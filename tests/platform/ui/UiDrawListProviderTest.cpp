/*
 * Renders small UI scenes offscreen and checks both the pixels and the draw list they came from.
 * The fixture sets up an engine with a 200 x 120 screen, a render system and the UI drawing, then
 * adds one root canvas on which the tests place boxes. A frame steps the engine and reads the
 * screen back; the draw list of that frame can be inspected afterwards through the render system.
 * Box positions count from the screen centre with y up, while pixels count from the top left with
 * y down, so the expected values convert between the two. The last test leaves the fixture out and
 * checks the order of installation.
 */
#include "platform/ui/UiDrawListProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/RandomGenerator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ScreenPixels.h"

namespace zindle::ui {
namespace {

using tovrin::test::ScreenPixels;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
// What an untouched pixel looks like; the tests find drawn areas as whatever differs from it.
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// A small screen drawn offscreen with the UI provider, and a root canvas over it.
class UiDrawListProviderTest : public ::testing::Test {
  protected:
    // The order matters: installing the UI drawing throws while the engine has no render system,
    // so that comes first. The screen size given to the application equals the renderer's, which
    // keeps one canvas unit equal to one pixel.
    UiDrawListProviderTest() {
        auto application = std::make_unique<Application>();
        application->setScreenSize(kWidth, kHeight);
        zindle::Application::Install(engine, std::move(application));
        system = &RenderSystem::Install(engine, Renderer::CreateOffscreen(kWidth, kHeight));
        InstallUiDrawing(engine);
        canvasObject = SceneObject::Create("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A box centred at `centre` in canvas units (pixels from the screen centre, y up).
    Handle<SceneObject> Box(const char* name, glm::vec2 centre, glm::vec2 size) {
        auto box = SceneObject::Create(name, canvasObject.Get(), true);
        auto& rect = static_cast<RectTransform&>(box->GetTransform());
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(centre);
        return box;
    }

    // Steps before reading, so changes made since the last frame are in the pixels returned and in
    // the render system's last draw list.
    ScreenPixels Frame() {
        engine.Step();
        return ScreenPixels(system->GetRenderer());
    }

    Engine engine;
    // Points at the render system installed in the engine; the fixture does not own it.
    RenderSystem* system = nullptr;
    Handle<SceneObject> canvasObject;
    Handle<Canvas> canvas;
};

TEST_F(UiDrawListProviderTest, ImageLandsOnItsScreenPixelsThroughOverlayAndCameraCanvases) {
    auto box = Box("Red", {-50, 20}, {40, 20});
    box->AddComponent<Image>()->setColor(Color{1, 0, 0, 1});
    // Centre (100 - 50, 60 + 20) from the bottom left is (50, 40) from the top left.
    const Rect expected{30, 30, 40, 20};
    {
        SCOPED_TRACE("overlay");
        ScreenPixels screen = Frame();
        // The overlay has to hit the pixels exactly: 40 x 20 around (50, 40) starts at (50 - 20,
        // 40 - 10) = (30, 30).
        EXPECT_EQ(screen.ChangedBounds(kBlack), expected);
        EXPECT_EQ(screen.At(50, 40), kRed);
    }
    auto cameraObject = SceneObject::Create("UICamera", nullptr, true);
    auto camera = cameraObject->AddComponent<Camera>();
    // The box itself stays as it was; just the route to the screen changes, so the same rectangle
    // is expected again. Going through the camera, each edge may be off by up to one pixel.
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    {
        SCOPED_TRACE("camera");
        ScreenPixels screen = Frame();
        std::optional<Rect> bounds = screen.ChangedBounds(kBlack);
        // Ends the test if nothing was drawn, before the optional is dereferenced.
        ASSERT_TRUE(bounds.has_value());
        EXPECT_NEAR(bounds->x, expected.x, 1.0f);
        EXPECT_NEAR(bounds->y, expected.y, 1.0f);
        EXPECT_NEAR(bounds->width, expected.width, 1.0f);
        EXPECT_NEAR(bounds->height, expected.height, 1.0f);
        EXPECT_EQ(screen.At(50, 40), kRed);
    }
}

TEST_F(UiDrawListProviderTest, TexturesAreShownUprightAndTextsInTheirRectangles) {
    // Red in the top half, blue in the bottom half.
    std::vector<Rgba8> pixels(8 * 8, kBlue);
    // The first 8 * 4 of the 64 pixels are the upper four rows, since rows are stored from the top
    // down. An upside-down texture would swap the two colours sampled below.
    std::fill(pixels.begin(), pixels.begin() + 8 * 4, kRed);
    auto texture = std::make_shared<Texture2D>("halves", 8, 8, pixels);
    auto picture = Box("Picture", {-60, 0}, {20, 40});
    picture->AddComponent<Image>()->setSprite(Sprite::WholeOf(texture));
    auto label = Box("Label", {40, 0}, {100, 40});
    auto text = label->AddComponent<Text>();
    text->setText("HI");
    text->setFontSize(24);
    text->setColor(Color{0, 1, 0, 1});

    ScreenPixels screen = Frame();
    // The picture spans x 30 … 50, y 40 … 80 from the top.
    EXPECT_EQ(screen.At(40, 45), kRed);
    // Both samples lie 5 pixels inside the picture's edges and 15 from the seam at y = 60, so
    // filtering at the borders does not affect them.
    EXPECT_EQ(screen.At(40, 75), kBlue);

    const DrawList& list = system->LastDrawList();
    ASSERT_EQ(list.Texts().size(), 1u);
    const DrawText& drawn = list.Texts()[0];
    EXPECT_EQ(drawn.text, "HI");
    // The label's centre is at x = 100 + 40 = 140 and y = 60 from the top, so its 100 x 40 box
    // starts at (90, 40).
    EXPECT_EQ(drawn.rect, (Rect{90, 40, 100, 40}));
    EXPECT_EQ(drawn.fontSize, 24);
    EXPECT_EQ(drawn.alignment, TextAlignment::MiddleCenter);
    // The text's placeholder quad is not drawn: one mesh (the picture) and the text.
    ASSERT_EQ(list.Items().size(), 2u);
    // The label was made after the picture, so its text comes second and is drawn on top.
    EXPECT_EQ(list.Items()[1].kind, DrawItemKind::Text);

    bool greenInside = false;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgba8 pixel = screen.At(x, y);
            // Takes clearly green pixels and skips the dim ones at the soft edges of the glyphs.
            // The picture's red and blue do not pass either.
            bool green = pixel.g > 100 && pixel.r < 50;
            if (!green) continue;
            greenInside = true;
            EXPECT_TRUE(x >= 90 && x < 190 && y >= 40 && y < 80) << x << ", " << y;
        }
    }
    // Without this the loop would also succeed if no text had been drawn at all.
    EXPECT_TRUE(greenInside);
}

TEST_F(UiDrawListProviderTest, CanvasGroupAlphaFadesMeshesAndTextsAndZeroDrawsNothing) {
    auto box = Box("Faded", {0, 0}, {40, 40});
    box->AddComponent<Image>()->setColor(Color{1, 0, 0, 1});
    auto label = Box("Label", {0, 0}, {40, 40});
    label->AddComponent<Text>()->setText("A");
    // The group sits on the canvas object and so reaches both boxes, the image and the text.
    auto group = canvasObject->AddComponent<CanvasGroup>();

    group->setAlpha(0.5f);
    Frame();
    const DrawList& list = system->LastDrawList();
    ASSERT_FALSE(list.Vertices().empty());
    // Vertex colours have eight bits: 0.5 * 255 = 127.5 is rounded up to 128. The text's colour
    // stays a float and is exactly half.
    EXPECT_EQ(list.Vertices()[0].color.a, 128);
    ASSERT_EQ(list.Texts().size(), 1u);
    EXPECT_FLOAT_EQ(list.Texts()[0].color.a, 0.5f);

    group->setAlpha(0.0f);
    ScreenPixels screen = Frame();
    // At zero alpha the items are left out of the list altogether, not submitted as invisible
    // ones. The list is fetched anew because the reference above was taken for the earlier frame.
    EXPECT_TRUE(system->LastDrawList().Empty());
    EXPECT_EQ(screen.ChangedBounds(kBlack), std::nullopt);
}

TEST_F(UiDrawListProviderTest, ParticlesUnderADisabledCanvasAreHiddenWithItsGraphics) {
    InstallParticleDrawing(engine);
    // A fixed seed makes the particles the same in each run.
    engine.SetRandom(std::make_unique<RandomGenerator>(7));
    // One still red particle 20 pixels wide at screen point (x, 60) from the bottom left.
    auto spark = [&](const char* name, SceneObject* parent, float x) {
        auto object = SceneObject::Create(name, parent, true);
        object->GetTransform().SetPosition({x, 60, 0});
        auto system = std::make_shared<ParticleSystem>();
        // Nothing may start by itself: the single Emit below supplies the one particle. Zero
        // speed, equal start and end values and a lifetime of 10 keep it in place and unchanged
        // over the three frames.
        system->playOnAwake = false;
        system->screenSpace = true;
        system->startSpeed = 0;
        system->startSize = system->endSize = 20;
        system->startLifetime = 10;
        system->startColor = system->endColor = Color{1, 0, 0, 1};
        // Added after the settings are made, so the component does not join the object with its
        // defaults.
        object->AddComponent(system);
        system->Emit(1);
    };
    auto nested = SceneObject::Create("Nested", canvasObject.Get(), true);
    auto inner = nested->AddComponent<Canvas>();
    spark("OnRoot", canvasObject.Get(), 40);
    spark("InNested", nested.Get(), 100);
    spark("Free", nullptr, 160);
    // Samples the centre of each particle. At y = 60 of 120 it makes no difference whether rows
    // count from the top or the bottom, and at 20 pixels wide and 60 apart the particles cannot
    // cover each other's sample.
    auto shown = [&] {
        ScreenPixels screen = Frame();
        return std::vector<bool>{screen.At(40, 60) == kRed, screen.At(100, 60) == kRed,
                                 screen.At(160, 60) == kRed};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    // Turning off the nested canvas hides its own particle and leaves the root's visible.
    inner->SetEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
    inner->SetEnabled(true);
    // The nested canvas is enabled again here, yet its particle vanishes with the root; the one
    // without a canvas above it stays.
    canvas->SetEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "the root hides its subtree";
}

TEST(UiDrawingInstallTest, NeedsTheRenderSystemAndInstallsOnce) {
    Engine engine;
    EXPECT_THROW(InstallUiDrawing(engine), std::logic_error);
    RenderSystem::Install(engine, Renderer::CreateOffscreen(10, 10));
    UiDrawListProvider& provider = InstallUiDrawing(engine);
    // A second call hands back the existing provider and does not add another.
    EXPECT_EQ(&InstallUiDrawing(engine), &provider);

    // A render system installed later draws the UI once it is installed again.
    auto canvasObject = SceneObject::Create("Canvas", nullptr, true);
    canvasObject->AddComponent<Canvas>();
    auto box = SceneObject::Create("Box", canvasObject.Get(), true);
    box->AddComponent<Image>();
    RenderSystem& later = RenderSystem::Install(engine, Renderer::CreateOffscreen(10, 10));
    // The provider is still the same object, but this call connects it to the new render system;
    // the step below then fills that system's list.
    EXPECT_EQ(&InstallUiDrawing(engine), &provider);
    engine.Step();
    EXPECT_FALSE(later.LastDrawList().Empty());
}

}  // namespace
}  // namespace zindle::ui
