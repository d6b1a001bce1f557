/*
 * Drives the error overlay through whole engine frames and judges it by the texts in the last draw
 * list and by pixels read back from an offscreen renderer. Two paths lead to it: a failure in the
 * boot report raises a full screen, and failures in the log raise a banner that a tap dismisses.
 * The overlay is installed after the render system, which it requires. State is checked after a
 * frame has run, since that is when reports and touches are taken up and drawn.
 */
#include "platform/graphics/ErrorOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/RenderSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/BootReport.h"
#include "platform/system/Input.h"
#include "support/ScreenPixels.h"

namespace zindle {
namespace {

using tovrin::test::ScreenPixels;

// Plays the part of the game's own UI, whose label the boot screen has to cover.
class BannerScoreLabel : public Behaviour {
  protected:
    void OnGUI() override { GUI::Label(Rect{10, 20, 200, 40}, "Score 10"); }
};

class ErrorOverlayTest : public ::testing::Test {
  protected:
    // Half the design width: the overlay's sizes scale with the screen.
    Engine engine;
    // Members are built in the order they are declared, so the renderer exists by the time the
    // overlay is installed; without it Install throws.
    RenderSystem& render = RenderSystem::Install(engine, Renderer::CreateOffscreen(540, 960));
    Input& input = Input::Install(engine);
    ErrorOverlay& overlay = ErrorOverlay::Install(engine);

    std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> texts;
        for (const auto& text : render.LastDrawList().Texts()) texts.push_back(text.text);
        return texts;
    }
    // Matches a part of a text, so a check need not know how the overlay joins or wraps its lines.
    bool Drawn(const std::string& fragment) const {
        auto texts = DrawnTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return text.find(fragment) != std::string::npos;
        });
    }
    // A press and release at a point of the screen counted from the top left.
    void TapAt(float x, float y) {
        // Touches count y up from the bottom of the 960-high screen, so a tap at y 20 is sent as
        // 940. Press and release get a frame each, so both phases are seen.
        input.BeginTouch({x, 960 - y});
        engine.Frame(0.01);
        input.EndTouch();
        engine.Frame(0.01);
    }
};

TEST_F(ErrorOverlayTest, AStoppedBootCoversTheScreenWithItsMessagePlaceAndStack) {
    SceneObject::Create("Hud")->AddComponent<BannerScoreLabel>();
    engine.Frame(0.01);
    EXPECT_FALSE(overlay.Screen());
    EXPECT_EQ(ScreenPixels(render.GetRenderer()).At(270, 600), (Rgba8{0, 0, 0, 255}));

    BootReport::Install(engine).ReportFailure(
        {"Logic/Game:43: unexpected symbol near '='", "stack traceback:\n\t[C]: in ?"});
    // The first failure stays on the screen; a later one must not replace it.
    BootReport::Install(engine).ReportFailure({"what followed", ""});
    engine.Frame(0.01);
    ASSERT_TRUE(overlay.Screen());
    EXPECT_EQ(overlay.Screen()->title, ErrorOverlay::kBootStoppedTitle);
    for (const char* text : {ErrorOverlay::kBootStoppedTitle, "Logic/Game, line 43",
                             "Logic/Game:43: unexpected symbol near '='", "stack traceback:"}) {
        EXPECT_TRUE(Drawn(text)) << text;
    }
    EXPECT_FALSE(Drawn("what followed"));
    // Over everything, the labels of the game included.
    EXPECT_EQ(render.LastDrawList().Texts().back().text, "stack traceback:\n    [C]: in ?");
    // This point was as black as the rest before the failure, so the colour here is the overlay's
    // own background.
    EXPECT_EQ(ScreenPixels(render.GetRenderer()).At(270, 900), (Rgba8{48, 14, 18, 255}));

    // The boot report still stands, yet the frame after clearing must not raise the screen again.
    overlay.ClearScreen();
    engine.Frame(0.01);
    EXPECT_FALSE(overlay.Screen()) << "a boot's screen shows once";
}

TEST_F(ErrorOverlayTest, FailuresShowABannerWithTheLatestAndTheCountUntilATapOnIt) {
    Log::Error("a plain error line is no failure");
    engine.Frame(0.01);
    EXPECT_FALSE(overlay.BannerShown());

    Log::Failure({"Exception in Update on \"Stage\": Logic/Stage:3: first", "", ""});
    // The newline ends what the banner shows of this failure, so "stack" is cut off while both
    // failures count.
    Log::Failure({"Exception in Update on \"Stage\": Logic/Stage:9: second\nstack", "", ""});
    engine.Frame(0.01);
    ASSERT_TRUE(overlay.BannerShown());
    EXPECT_TRUE(Drawn("2 errors"));
    EXPECT_TRUE(Drawn("Exception in Update on \"Stage\": Logic/Stage:9: second"));
    EXPECT_FALSE(Drawn("first"));
    EXPECT_FALSE(Drawn("stack")) << "the first line only";
    const Rect banner = overlay.BannerRect();
    EXPECT_EQ(banner.width, 540);

    // The tap lands 40 pixels under the banner's lower edge and must leave it up; the next one
    // hits its middle.
    TapAt(270, banner.height + 40);  // below the banner: the game's
    EXPECT_TRUE(overlay.BannerShown());
    TapAt(270, banner.height / 2);
    EXPECT_FALSE(overlay.BannerShown());
    EXPECT_FALSE(Drawn("errors"));

    // Dismissing hides the banner without resetting the count, so this failure makes three.
    Log::Failure({"Exception in Update: third", "", ""});
    engine.Frame(0.01);
    EXPECT_TRUE(overlay.BannerShown());
    EXPECT_TRUE(Drawn("3 errors"));
    EXPECT_TRUE(Drawn("third"));
}

TEST_F(ErrorOverlayTest, TheBannerIsDrawnOnTopOfTheGame) {
    Log::Failure({"Exception in Update: x", "", ""});
    engine.Frame(0.01);
    const ScreenPixels screen(render.GetRenderer());
    // Samples three pixels to either side of the banner's lower edge: painted above it, still
    // black below it.
    const int bannerBottom = static_cast<int>(overlay.BannerRect().height);
    EXPECT_NE(screen.At(3, bannerBottom - 3), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(screen.At(3, bannerBottom + 3), (Rgba8{0, 0, 0, 255}));
}

TEST(ErrorOverlayLocationTest, NamesTheScriptAndLineOfTheMessageElseOfTheStack) {
    struct Case {
        const char* message;
        const char* traceback;
        const char* place;
    };
    const Case cases[] = {
        {"Logic/Game:43: unexpected symbol near '='", "", "Logic/Game, line 43"},
        {"Main:7: attempt to call a nil value (global 'Go')",
         "stack traceback:\n\t[C]: in ?\n\tMain:7: in function 'Main'", "Main, line 7"},
        {"cannon jammed", "stack traceback:\n\t[C]: in function 'Jam'\n\tLogic/Stage:12: in main",
         "Logic/Stage, line 12"},
        {"cannon jammed", "stack traceback:\n\t[C]: in ?", ""},
        {"the start scene does not exist", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOverlay::Location(c.message, c.traceback), c.place) << c.message;
    }
}

// This engine has had no render system installed, which must be reported at installation and not
// at the first frame.
TEST(ErrorOverlayInstallTest, NeedsARenderSystem) {
    Engine engine;
    EXPECT_THROW(ErrorOverlay::Install(engine), std::logic_error);
}

}  // namespace
}  // namespace zindle
