/*
 * Checks that the message overlay draws its title and text above whatever else is on the screen,
 * and leaves no trace once hidden. An all-white provider acts as the game, so a pixel that is not
 * white must come from the overlay. Show and Hide change the state, and the following frame makes
 * the change visible in the draw list and the pixels.
 */
#include "platform/graphics/MessageOverlay.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/ErrorOverlay.h"
#include "platform/graphics/RenderSystem.h"
#include "support/ScreenPixels.h"

namespace zindle {
namespace {

using tovrin::test::ScreenPixels;

constexpr Rgba8 kWhitePicture{255, 255, 255, 255};

// Paints the whole screen white, as a game's UI would fill it.
class WhiteScreen : public IDrawListProvider {
  public:
    void AppendTo(DrawList& list) override { list.AddQuad(Rect{0, 0, 540, 960}, kWhitePicture); }
};

TEST(MessageOverlayTest, NeedsARenderSystem) {
    Engine bare;
    EXPECT_THROW(MessageOverlay::Install(bare), std::logic_error);
}

TEST(MessageOverlayTest, ShowsItsMessageOverEverythingUntilHidden) {
    Engine engine;
    RenderSystem& system = RenderSystem::Install(engine, Renderer::CreateOffscreen(540, 960));
    WhiteScreen game;
    // Providers with a higher order are drawn later, so 100 puts the game late and the overlay
    // still has to come after it.
    system.AddProvider(game, 100);
    MessageOverlay& overlay = MessageOverlay::Install(engine);
    engine.Frame(0.01);
    EXPECT_EQ(ScreenPixels(system.GetRenderer()).At(270, 800), kWhitePicture) << "hidden at first";

    overlay.Show("The change does not pack", "scripts/Main.lua:3: 'end' expected near <eof>");
    engine.Frame(0.01);
    const auto& texts = system.LastDrawList().Texts();
    // The game draws no text, so these two are the overlay's: the title first, then the message.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "The change does not pack");
    EXPECT_EQ(texts[1].text, "scripts/Main.lua:3: 'end' expected near <eof>");
    EXPECT_TRUE(texts[1].wrap);
    // The message must wrap inside the 540-pixel screen instead of running off its right edge.
    EXPECT_LE(texts[1].rect.xMax(), 540.0f);
    ScreenPixels shown(system.GetRenderer());
    EXPECT_LT(shown.At(270, 800).r, 100) << "the game dimmed";
    // Comparing red with green recognises the band by its tint without fixing its exact colour.
    EXPECT_GT(shown.At(2, 2).r, 2 * shown.At(2, 2).g) << "the red band";

    overlay.Hide();
    engine.Frame(0.01);
    EXPECT_EQ(ScreenPixels(system.GetRenderer()).At(270, 800), kWhitePicture);
}

TEST(MessageOverlayTest, ShowsOverTheErrorOverlaysScreen) {
    Engine engine;
    RenderSystem& system = RenderSystem::Install(engine, Renderer::CreateOffscreen(540, 960));
    ErrorOverlay::Install(engine).ShowScreen({"The game stopped while starting", "Main:1: x", ""});
    // Both overlays are up at once; the last text in the list is the one on top, so it has to be
    // the message.
    MessageOverlay::Install(engine).Show("The change does not pack", "Main.lua:3: near <eof>");
    engine.Frame(0.01);
    EXPECT_EQ(system.LastDrawList().Texts().back().text, "Main.lua:3: near <eof>");
    EXPECT_GT(ScreenPixels(system.GetRenderer()).At(2, 2).r, 100) << "the red band on top";
}

}  // namespace
}  // namespace zindle
