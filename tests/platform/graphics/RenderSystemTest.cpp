/*
 * Tests how a frame is put together and drawn: providers fill a draw list in their order, OnGUI
 * labels follow, and the renderer turns the list into pixels. Small painters of plain colours
 * serve as providers, so a single pixel tells who drew last, and their call counts tell how often
 * a list was gathered. The renderer's framesDrawn counter separates gathering from drawing.
 * Providers are registered by reference, so a painter must outlive the last frame that uses it.
 */
#include "platform/graphics/RenderSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Application.h"
#include "support/ScreenPixels.h"
#include "support/TempDir.h"

namespace zindle {
namespace {

using tovrin::test::ScreenPixels;
using tovrin::test::TempDir;

// Draws a label through OnGUI, the path that does not go through a provider.
class HandOverLabel : public Behaviour {
  protected:
    void OnGUI() override { GUI::Label(Rect{10, 20, 200, 40}, "Score 10"); }
};

// Fills a rectangle with one colour, or throws when asked to.
class Painter : public IDrawListProvider {
  public:
    Painter(Rect rect, Rgba8 color) : rect_(rect), color_(color) {}
    void AppendTo(DrawList& list) override {
        // Counted ahead of the throw, so a failing call counts as a call too.
        ++calls;
        if (fail) throw std::runtime_error("painter broke");
        list.AddQuad(rect_, color_);
    }
    int calls = 0;
    bool fail = false;

  private:
    Rect rect_;
    Rgba8 color_;
};

class RenderSystemTest : public ::testing::Test {
  protected:
    Engine engine;
    RenderSystem& system = RenderSystem::Install(engine, Renderer::CreateOffscreen(240, 80));

    ScreenPixels Screen() { return ScreenPixels(system.GetRenderer()); }
};

TEST_F(RenderSystemTest, LabelsOfOnGuiAreDrawnOnTopWithAShadow) {
    EXPECT_EQ(&engine.Service<RenderSystem>(), &system);
    Painter background(Rect{0, 0, 240, 80}, Rgba8{0, 0, 255, 255});
    system.AddProvider(background);
    SceneObject::Create("Hud")->AddComponent<HandOverLabel>();
    engine.Frame(0.01);

    const DrawList& drawn = system.LastDrawList();
    ASSERT_EQ(drawn.Texts().size(), 2u);
    // One label makes two texts: the shadow, moved from (10, 20) to (12, 22), and then the text
    // itself.
    EXPECT_EQ(drawn.Texts()[0].rect, (Rect{12, 22, 200, 40})) << "shadow first, offset";
    EXPECT_EQ(drawn.Texts()[1].text, "Score 10");
    EXPECT_EQ(drawn.Texts()[1].color, Color::White());
    EXPECT_EQ(drawn.Items().back().kind, DrawItemKind::Text) << "labels come after providers";

    ScreenPixels screen = Screen();
    // Finds the area that differs from the blue background. The limits are loose because the
    // extent of the glyphs depends on the font; the lower one allows two pixels for the shadow.
    auto changed = screen.ChangedBounds(Rgba8{0, 0, 255, 255});
    ASSERT_TRUE(changed);
    EXPECT_GE(changed->xMin(), 10);
    EXPECT_GE(changed->yMin(), 20);
    EXPECT_LE(changed->yMax(), 20 + 40 + 2);
    // White needs all three channels high, which the blue lacks. Both the background and white
    // text have strong blue, so a low blue value can come only from the shadow.
    bool sawWhite = false, sawDark = false;
    for (int y = 20; y < 62; ++y)
        for (int x = 10; x < 214; ++x) {
            Rgba8 p = screen.At(x, y);
            sawWhite = sawWhite || (p.r > 240 && p.g > 240 && p.b > 240);
            sawDark = sawDark || (p.b < 100);
        }
    EXPECT_TRUE(sawWhite);
    EXPECT_TRUE(sawDark) << "the shadow darkens the blue behind the text";
}

TEST_F(RenderSystemTest, ProvidersDrawInOrderAndFailuresStayContained) {
    Painter top(Rect{0, 0, 60, 80}, Rgba8{255, 0, 0, 255});
    Painter bottom(Rect{0, 0, 120, 80}, Rgba8{0, 255, 0, 255});
    Painter broken(Rect{0, 0, 120, 80}, Rgba8{255, 255, 255, 255});
    broken.fail = true;
    system.AddProvider(top, 5);
    // Order 1 puts the failing painter between the other two, so the red one drawn after it shows
    // that the frame went on.
    system.AddProvider(broken, 1);
    system.AddProvider(bottom, 0);
    LogCapture log;
    engine.Frame(0.01);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "painter broke"));
    EXPECT_EQ(Screen().At(10, 10), (Rgba8{255, 0, 0, 255}));
    // Red ends at x 60, so green shows here; the failing painter would have left white had it
    // drawn.
    EXPECT_EQ(Screen().At(100, 10), (Rgba8{0, 255, 0, 255}));

    system.RemoveProvider(top);
    // A second registration would call the painter twice in the next frame and bring its count to
    // 3 instead of 2.
    system.AddProvider(bottom, 9);  // moves, not a second registration
    engine.Frame(0.01);
    EXPECT_EQ(Screen().At(10, 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(top.calls, 1);
    EXPECT_EQ(bottom.calls, 2);
}

TEST_F(RenderSystemTest, ScreenshotHoldsTheNextFrameOnly) {
    TempDir dir;
    Painter square(Rect{0, 0, 10, 10}, Rgba8{255, 0, 0, 255});
    system.AddProvider(square);
    SceneObject::Create("Hud")->AddComponent<HandOverLabel>();
    std::string path = dir.Str() + "/frame.png";
    system.RequestScreenshot(path);
    // This folder does not exist, so the write fails during the frame. The error is logged with
    // the path and the first picture is still saved.
    system.RequestScreenshot(dir.Str() + "/no/folder/frame.png");
    LogCapture log;
    engine.Frame(0.01);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no/folder/frame.png"));
    auto shot = Texture2D::DecodePng(dir.Read("frame.png"), "frame");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 240);
    EXPECT_EQ(shot->height(), 80);
    EXPECT_EQ(shot->GetPixel(5, 5), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(shot->Pixels(), system.GetRenderer().ReadPixels()) << "labels included";

    // With the file gone, a request that lived on into the next frame would show itself by
    // creating it again.
    std::filesystem::remove(path);
    engine.Frame(0.01);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Offscreen, where nobody sees a frame: each list is still gathered, but only the last one is
// drawn, and only once its picture is taken.
TEST_F(RenderSystemTest, DrawingOnlyForPicturesDrawsTheLastFrameWhenItsPictureIsTaken) {
    TempDir dir;
    system.DrawOnlyForPictures();
    const Rgba8 red{255, 0, 0, 255};
    const Rgba8 green{0, 255, 0, 255};
    Painter first(Rect{0, 0, 240, 80}, red);
    Painter last(Rect{0, 0, 240, 80}, green);
    system.AddProvider(first);
    engine.Frame(0.01);
    // The painter is swapped between the frames, so the colour of the picture tells which frame
    // was drawn.
    system.RemoveProvider(first);
    system.AddProvider(last);
    engine.Frame(0.01);
    // Both lists were gathered, one by each painter, yet nothing has been drawn so far.
    EXPECT_EQ(first.calls + last.calls, 2);
    EXPECT_EQ(system.GetRenderer().Stats().framesDrawn, 0u);

    system.SaveLastFrame(dir.Str() + "/last.png");
    auto shot = Texture2D::DecodePng(dir.Read("last.png"), "last");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetPixel(120, 40), green);
    // The second picture reuses the frame already drawn, so the files match and the counter stays
    // at 1.
    system.SaveLastFrame(dir.Str() + "/again.png");
    EXPECT_EQ(dir.Read("again.png"), dir.Read("last.png"));
    EXPECT_EQ(system.GetRenderer().Stats().framesDrawn, 1u) << "a drawn frame is not drawn again";

    // A screenshot asked for draws its frame as before.
    system.RemoveProvider(last);
    system.AddProvider(first);
    // The request makes the coming frame draw itself even in this mode, which takes the counter to
    // 2.
    system.RequestScreenshot(dir.Str() + "/asked.png");
    engine.Frame(0.01);
    auto asked = Texture2D::DecodePng(dir.Read("asked.png"), "asked");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->GetPixel(120, 40), red);
    EXPECT_EQ(system.GetRenderer().Stats().framesDrawn, 2u);
}

// A restarted game keeps its window: the renderer handed over draws the next engine's frames,
// and the first engine's frames no longer reach it.
TEST(RenderSystemReleaseTest, AReleasedRendererDrawsTheNextEnginesFrames) {
    // Declared outside the block so that it outlives the first engine.
    std::unique_ptr<Renderer> renderer;
    {
        Engine engine;
        RenderSystem& system = RenderSystem::Install(engine, Renderer::CreateOffscreen(240, 80));
        Painter red(Rect{0, 0, 240, 80}, Rgba8{255, 0, 0, 255});
        system.AddProvider(red);
        engine.Frame(0.01);
        // Ownership passes to the caller. From here the first system neither draws nor gathers, so
        // the painter's count stays at 1, and a second release throws because nothing is left to
        // hand over.
        renderer = system.ReleaseRenderer();
        ASSERT_NE(renderer, nullptr);
        engine.Frame(0.01);
        EXPECT_EQ(red.calls, 1);
        EXPECT_THROW(system.ReleaseRenderer(), std::logic_error);
    }
    Engine next;
    RenderSystem& system = RenderSystem::Install(next, std::move(renderer));
    Painter green(Rect{0, 0, 240, 80}, Rgba8{0, 255, 0, 255});
    system.AddProvider(green);
    next.Frame(0.01);
    // The counter travels with the renderer: one frame from the first engine and one from this
    // one.
    EXPECT_EQ(system.GetRenderer().Stats().framesDrawn, 2u) << "the same renderer";
    EXPECT_EQ(ScreenPixels(system.GetRenderer()).At(10, 10), (Rgba8{0, 255, 0, 255}));
}

TEST(RenderSystemInstallTest, BatchModeDrawsOffscreenAtTheScreenSize) {
    Engine engine;
    auto application = std::make_unique<Application>();
    application->setBatchMode(true);
    // Set before the render system is installed, which takes its size and the choice of an
    // offscreen renderer from the application.
    application->setScreenSize(90, 160);
    zindle::Application::Install(engine, std::move(application));
    RenderSystem& system = RenderSystem::InstallForApplication(engine, "Tovrin");
    EXPECT_FALSE(system.GetRenderer().hasWindow());
    EXPECT_EQ(system.GetRenderer().width(), 90);
    EXPECT_EQ(system.GetRenderer().height(), 160);
    engine.RunFrames(3);
    EXPECT_EQ(system.GetRenderer().Stats().framesDrawn, 3u);
    // Without a window there is no pointer to follow and no close request that could end the run.
    EXPECT_FALSE(system.Input().pointerKnown || system.Input().quitRequested);
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_THROW(RenderSystem::Install(engine, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace zindle
