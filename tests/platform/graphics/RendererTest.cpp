#include "platform/graphics/Renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/base/Log.h"
#include "support/ScreenPixels.h"
#include "support/TempDir.h"

namespace zindle {
namespace {

using tovrin::test::ScreenPixels;
using tovrin::test::TempDir;

constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

std::shared_ptr<const Texture2D> FourColours() {
    // Top row red, green; bottom row blue, white.
    return std::make_shared<Texture2D>("quarters", 2, 2,
                                       std::vector<Rgba8>{kRed, kGreen, kBlue, kWhite});
}

DrawText Text(std::string text, Rect rect, int fontSize) {
    DrawText item;
    item.text = std::move(text);
    item.rect = rect;
    item.fontSize = fontSize;
    return item;
}

class RendererTest : public ::testing::Test {
  protected:
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(64, 64);
    DrawList list;

    ScreenPixels Draw() {
        renderer->Draw(list);
        renderer->Present();
        return ScreenPixels(*renderer);
    }
};

TEST_F(RendererTest, TriangleFillsWithItsVertexColoursOverTheClearColour) {
    list.SetClearColor(Color(0, 0, 1));
    const DrawVertex triangle[3] = {{{0, 0}, kRed}, {{64, 0}, kRed}, {{0, 64}, kRed}};
    list.AddMesh(triangle);
    ScreenPixels screen = Draw();
    EXPECT_EQ(screen.At(5, 5), kRed);
    EXPECT_EQ(screen.At(20, 30), kRed);
    EXPECT_EQ(screen.At(60, 60), kBlue);
    EXPECT_EQ(screen.At(40, 40), kBlue) << "just past the diagonal";

    // Colours blend between the corners.
    list.Clear();
    const DrawVertex shaded[3] = {{{0, 0}, kRed}, {{64, 0}, kGreen}, {{0, 64}, kBlue}};
    list.AddMesh(shaded);
    Rgba8 nearRed = Draw().At(2, 2);
    EXPECT_GT(nearRed.r, 200);
    EXPECT_LT(nearRed.g, 40);
    Rgba8 middle = ScreenPixels(*renderer).At(20, 20);
    EXPECT_GT(middle.r, 40);
    EXPECT_GT(middle.g, 40);
    EXPECT_GT(middle.b, 40);
}

TEST_F(RendererTest, TexturedQuadShowsTexelsTintedAndBlended) {
    auto picture = FourColours();
    list.AddQuad(Rect{0, 0, 32, 32}, kWhite, picture);
    // Tinted red: only the red channel of each texel survives.
    list.AddQuad(Rect{32, 0, 32, 32}, kRed, picture);
    // Half-transparent white over the black clear colour.
    list.AddQuad(Rect{0, 32, 32, 32}, Rgba8{255, 255, 255, 128});
    // Only the upper-left texel, through the uv rectangle.
    list.AddQuad(Rect{32, 32, 32, 32}, kWhite, picture, Rect{0, 0, 0.5f, 0.5f});
    ScreenPixels screen = Draw();
    EXPECT_EQ(screen.At(8, 8), kRed);
    EXPECT_EQ(screen.At(24, 8), kGreen);
    EXPECT_EQ(screen.At(8, 24), kBlue);
    EXPECT_EQ(screen.At(24, 24), kWhite);
    EXPECT_EQ(screen.At(56, 24), kRed) << "white texel tinted red";
    EXPECT_EQ(screen.At(56, 8), kBlack) << "green texel tinted red";
    Rgba8 grey = screen.At(16, 48);
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_EQ(grey.r, grey.b);
    EXPECT_EQ(screen.At(60, 60), kRed);
}

TEST(RendererLargeTrianglesTest, LargeTexturedTrianglesShowTheirOwnTexels) {
    // The texel at column x, row y has red and green x and y, scaled to 0 … 255. Each triangle has
    // the corner (0, 0) of the screen at uv (1, 1), and its two legs run right and down from there,
    // with u falling to 0 along the first and v along the second, so (x, y) shows column (1 - x /
    // w) and row (1 - y / h) of the picture.
    struct Case {
        int side;    // of the square picture
        float w, h;  // the legs, in pixels
        float top;   // where the triangle starts above the screen
    };
    const Case cases[] = {{128, 200, 300, 0},         {256, 1080, 3600, 0},
                          {256, 1080, 3600, -1320},   {1024, 1080, 600, 0},
                          {256, 1080, 40000, -20000}, {256, 30000, 30000, 0}};
    auto renderer = Renderer::CreateOffscreen(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "picture " << c.side << ", legs " << c.w << " x "
                                          << c.h << " from " << c.top);
        std::vector<Rgba8> texels;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x)
                texels.push_back(
                    Rgba8{std::uint8_t(x * 256 / c.side), std::uint8_t(y * 256 / c.side), 77, 255});
        auto picture = std::make_shared<Texture2D>("ramp", c.side, c.side, std::move(texels));
        DrawList list;
        const DrawVertex corners[3] = {{{0, c.top}, kWhite, {1, 1}},
                                       {{c.w, c.top}, kWhite, {0, 1}},
                                       {{0, c.top + c.h}, kWhite, {1, 0}}};
        list.AddMesh(corners, {}, picture);
        renderer->Draw(list);
        ScreenPixels screen(*renderer);
        int checked = 0, wrong = 0;
        for (int y = 5; y < 960; y += 37) {
            for (int x = 5; x < 540; x += 37) {
                // How far along each leg; inside the triangle they add up to less than 1.
                const double along = x / c.w, down = (y - c.top) / c.h;
                if (along + down > 0.97 || down < 0.01) continue;  // near or past an edge
                const double u = 1.0 - along, v = 1.0 - down;
                ++checked;
                const Rgba8 got = screen.At(x, y);
                // Within a texel's step and a little rounding.
                const double slack = 256.0 / c.side + 2;
                if (std::abs(got.r - u * 256) > slack || std::abs(got.g - v * 256) > slack ||
                    got.b != 77)
                    ++wrong;
            }
        }
        EXPECT_GT(checked, 20);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RendererTest, ClipAndTransformPlaceMeshes) {
    list.AddQuad(Rect{0, 0, 64, 64}, kGreen, nullptr, Rect{0, 0, 1, 1}, Rect{10, 10, 20, 20});
    // Counted from the bottom-left corner: y 0..8 is the bottom band of the screen.
    const DrawVertex band[6] = {{{40, 0}, kRed}, {{64, 0}, kRed}, {{64, 8}, kRed},
                                {{40, 0}, kRed}, {{64, 8}, kRed}, {{40, 8}, kRed}};
    list.AddMesh(band, {}, nullptr, std::nullopt, DrawList::ScreenFromBottomLeft(64));
    list.AddQuad(Rect{0, 0, 64, 64}, kWhite, nullptr, Rect{0, 0, 1, 1}, Rect{0, 0, 0, 64});
    ScreenPixels screen = Draw();
    EXPECT_EQ(screen.ChangedBounds(kBlack).value_or(Rect{}), (Rect{10, 10, 64 - 10, 64 - 10}));
    EXPECT_EQ(screen.At(15, 15), kGreen);
    EXPECT_EQ(screen.At(35, 15), kBlack) << "outside the clip";
    EXPECT_EQ(screen.At(50, 60), kRed);
    EXPECT_EQ(screen.At(50, 50), kBlack);
    EXPECT_EQ(screen.At(0, 0), kBlack) << "an empty clip hides everything";
}

TEST_F(RendererTest, TrianglesWithCornersOffThePlaneAreLeftOutAndTheRestDrawn) {
    const float nan = std::nanf(""), inf = INFINITY;
    auto picture = FourColours();
    // Each bad triangle shares a mesh with a good one, textured (which goes through the cutting
    // of large triangles) and plain.
    const glm::vec2 bad[][3] = {{{nan, nan}, {10, 0}, {0, 10}},
                                {{inf, 0}, {0, inf}, {-inf, -inf}},
                                {{0, 0}, {1e30f, 0}, {0, -inf}}};
    for (const auto& corners : bad) {
        for (const auto& texture : {picture, std::shared_ptr<const Texture2D>()}) {
            list.Clear();
            const DrawVertex mesh[6] = {{corners[0], kWhite, {0, 0}}, {corners[1], kWhite, {1, 0}},
                                        {corners[2], kWhite, {0, 1}}, {{32, 32}, kRed, {0, 0}},
                                        {{64, 32}, kRed, {0, 0}},     {{32, 64}, kRed, {0, 0}}};
            list.AddMesh(mesh, {}, texture);
            ScreenPixels screen = Draw();
            EXPECT_EQ(screen.At(36, 36), kRed);
            EXPECT_EQ(screen.ChangedBounds(kBlack).value_or(Rect{}), (Rect{32, 32, 31, 31}))
                << "the good triangle alone";
        }
    }
}

TEST_F(RendererTest, TextsLandInTheirRectangleByAlignment) {
    struct Case {
        TextAlignment alignment;
        float expectedX;  // share of the free width left of the text
        float expectedY;
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0},  {TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {TextAlignment::LowerRight, 1, 1}, {TextAlignment::UpperRight, 1, 0},
        {TextAlignment::LowerLeft, 0, 1},
    };
    for (const Case& c : cases) {
        list.Clear();
        DrawText hi = Text("Hi", Rect{4, 4, 56, 56}, 16);
        hi.alignment = c.alignment;
        list.AddText(hi);
        auto changed = Draw().ChangedBounds(kBlack);
        ASSERT_TRUE(changed) << int(c.alignment);
        EXPECT_GE(changed->xMin(), 4);
        EXPECT_LE(changed->xMax(), 60);
        EXPECT_GE(changed->yMin(), 4);
        EXPECT_LE(changed->yMax(), 60);
        EXPECT_LT(changed->width, 30) << "a short word, not a filled rectangle";
        // The text's box sits where the alignment puts it, within the glyphs' side bearings.
        float freeX = 56 - changed->width, freeY = 56 - changed->height;
        EXPECT_NEAR(changed->xMin() - 4, c.expectedX * freeX, 4) << int(c.alignment);
        EXPECT_NEAR(changed->yMin() - 4, c.expectedY * freeY, 8) << int(c.alignment);
    }
}

TEST_F(RendererTest, ChineseTextsWrapAndTakeTheirColour) {
    DrawText red = Text("你好", Rect{0, 0, 64, 32}, 20);
    red.color = Color(1, 0, 0);
    list.AddText(red);
    ScreenPixels screen = Draw();
    auto changed = screen.ChangedBounds(kBlack);
    ASSERT_TRUE(changed);
    EXPECT_GT(changed->width, 20) << "two wide glyphs";
    bool sawRed = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgba8 p = screen.At(x, y);
            EXPECT_EQ(p.g, 0);
            sawRed = sawRed || p.r > 200;
        }
    EXPECT_TRUE(sawRed);

    // The same text in another colour reuses its rendering; wrapping makes it a new one.
    list.Clear();
    list.AddText(Text("你好", Rect{0, 0, 64, 32}, 20));
    Draw();
    EXPECT_EQ(renderer->Stats().textRenders, 1u);
    list.Clear();
    DrawText wrapping = Text("ab cd ef", Rect{0, 0, 20, 64}, 12);
    wrapping.wrap = true;
    list.AddText(wrapping);
    auto wrapped = Draw().ChangedBounds(kBlack);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->width, 20);
    EXPECT_GT(wrapped->height, 30) << "three lines";
}

TEST(RendererErrorsTest, MissingFontIsLoggedAndOnlyTextsAreLost) {
    LogCapture log;
    auto renderer = Renderer::CreateOffscreen(16, 16, "/no/such/font.ttf");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/no/such/font.ttf"));
    DrawList list;
    list.AddText(Text("lost", Rect{0, 0, 16, 16}, 12));
    list.AddQuad(Rect{0, 0, 4, 4}, kRed);
    renderer->Draw(list);
    ScreenPixels screen(*renderer);
    EXPECT_EQ(screen.ChangedBounds(kBlack).value_or(Rect{}), (Rect{0, 0, 4, 4}));
}

TEST(RendererErrorsTest, BadSizesAreRefused) {
    EXPECT_THROW(Renderer::CreateOffscreen(0, 10), std::invalid_argument);
    EXPECT_THROW(Renderer::CreateOffscreen(10, -1), std::invalid_argument);
    EXPECT_THROW(Renderer::CreateWindow("x", 10, 10, glm::ivec2{0, 10}), std::invalid_argument);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheScreen) {
    TempDir dir;
    list.AddQuad(Rect{0, 0, 32, 64}, kGreen);
    Draw();
    std::string path = dir.Str() + "/shot.png";
    renderer->SaveScreenshot(path);
    std::string error;
    auto shot = Texture2D::DecodePng(dir.Read("shot.png"), "shot", &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 64);
    EXPECT_EQ(shot->GetPixel(10, 10), kGreen);
    EXPECT_EQ(shot->GetPixel(50, 10), kBlack);
    EXPECT_EQ(shot->Pixels(), renderer->ReadPixels());

    try {
        renderer->SaveScreenshot(dir.Str() + "/missing/shot.png");
        ADD_FAILURE() << "no folder to write into";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("missing/shot.png"));
    }
}

TEST_F(RendererTest, TexturesUploadOncePerPictureWhileItLives) {
    auto picture = FourColours();
    for (int frame = 0; frame < 3; ++frame) {
        list.Clear();
        list.AddQuad(Rect{0, 0, 8, 8}, kWhite, picture);
        list.AddQuad(Rect{0, 0, 8, 8}, kWhite, nullptr);
        list.AddQuad(Rect{8, 0, 8, 8}, kWhite, picture);
        Draw();
    }
    EXPECT_EQ(renderer->Stats().textureUploads, 1u);
    EXPECT_EQ(renderer->Stats().meshDraws, 3u);

    // A new picture, even with the same pixels, is a new upload; a freed one leaves the cache.
    list.Clear();
    list.AddQuad(Rect{0, 0, 8, 8}, kWhite, FourColours());
    Draw();
    EXPECT_EQ(renderer->Stats().textureUploads, 2u);
    picture.reset();
    list.Clear();
    Draw();
    EXPECT_EQ(renderer->Stats().cachedTextures, 0u);
}

TEST(RendererWindowTest, WindowOnTheDummyDriverDrawsAndReadsTheScreen) {
    // The dummy video driver gives a real window with no display, as in CI.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto renderer = Renderer::CreateWindow("test", 40, 30, glm::ivec2{80, 60});
    EXPECT_TRUE(renderer->hasWindow());
    EXPECT_EQ(renderer->windowSize(), (glm::ivec2{80, 60}));
    DrawList list;
    list.SetClearColor(Color(0, 0, 1));
    list.AddQuad(Rect{0, 0, 20, 30}, kRed);
    list.AddText(Text("W", Rect{20, 0, 20, 30}, 14));
    renderer->Draw(list);
    renderer->Present();
    InputEvents events;
    events.pointerPressed = true;
    renderer->PollEvents(events);
    EXPECT_FALSE(events.pointerPressed) << "last frame's events are cleared";
    ScreenPixels screen(*renderer);
    EXPECT_EQ(screen.At(5, 5), kRed);
    EXPECT_EQ(screen.At(39, 29), kBlue);
    auto changed = screen.ChangedBounds(kBlue);
    ASSERT_TRUE(changed);
    EXPECT_GT(changed->xMax(), 22) << "the text drew beside the quad";
}

TEST(RendererWindowTest, AWindowOpensAtTheLargestSizeOfTheScreensShapeThatFits) {
    struct Case {
        int width, height;
        glm::ivec2 bounds, fitting;
    };
    const Case cases[] = {
        {1080, 1920, {1920, 1050}, {590, 1050}},   // a landscape desktop: the height limits
        {1080, 1920, {1080, 1920}, {1080, 1920}},  // exactly the screen
        {1080, 1920, {3840, 2110}, {1186, 2110}},  // larger than the screen
        {1080, 1920, {500, 2000}, {500, 888}},     // a narrow area: the width limits
        {1080, 1920, {1, 1}, {1, 1}},              // never less than a pixel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Renderer::LargestFitting(c.width, c.height, c.bounds), c.fitting)
            << c.bounds.x << "x" << c.bounds.y;
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto renderer = Renderer::CreateWindow("test", 1080, 1920);
    const glm::ivec2 opened = renderer->windowSize();
    // SDL's dummy driver has one display of 1024 x 768, all of it usable.
    EXPECT_EQ(opened, Renderer::LargestFitting(1080, 1920, {1024, 768}));
}

}  // namespace
}  // namespace zindle
