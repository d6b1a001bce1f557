// Scripted pointer events: the file format, and its events reaching the UI in their frames.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ScriptedInput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace tovrin::test {
namespace {

using app::InputScriptError;
using app::ParseInputScript;
using app::PointerStep;

// The comment line, the blank line and the trailing comment yield no step, so six lines give four.
// Two events may share frame 3, and a move after the release needs no button held.
TEST(ScriptedInputTest, ParsesStepsCommentsAndAnUpWithoutPosition) {
    auto steps = ParseInputScript(
        "# tap the button\n"
        "\n"
        "3 down 540 960   # centre\n"
        "3 move 550.5 970\n"
        "7 up\n"
        "9 move 10 20\n",
        "taps.txt");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].frame, 3);
    EXPECT_EQ(steps[0].kind, PointerStep::Kind::Down);
    EXPECT_EQ(*steps[0].position, glm::vec2(540, 960));
    EXPECT_EQ(*steps[1].position, glm::vec2(550.5f, 970));
    EXPECT_EQ(steps[2].kind, PointerStep::Kind::Up);
    // An up without a position holds none rather than 0, 0, so the two can be told apart.
    EXPECT_FALSE(steps[2].position);
    EXPECT_EQ(steps[3].kind, PointerStep::Kind::Move);
}

TEST(ScriptedInputTest, MalformedLinesNameTheFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"0 down 1 2\n", "f.txt:1: the frame must be a whole number from 1"},
        {"1.5 down 1 2\n", "f.txt:1: the frame must be a whole number from 1"},
        {"1 press 1 2\n", "f.txt:1: expected down, move, up or key after the frame, not \"press\""},
        {"1 down 1\n", "f.txt:1: a position is two numbers: x y"},
        {"1 down x 2\n", "f.txt:1: a position is two numbers: x y"},
        {"1 down nan 2\n", "f.txt:1: a position is two numbers: x y"},
        {"1 down 1 inf\n", "f.txt:1: a position is two numbers: x y"},
        {"1 down -infinity 2\n", "f.txt:1: a position is two numbers: x y"},
        {"1 down 1e300 2\n", "f.txt:1: a position is two numbers: x y"},
        {"1 move 1 -1e39\n", "f.txt:1: a position is two numbers: x y"},
        {"99999999999 down 1 2\n", "f.txt:1: the frame must be a whole number from 1"},
        {"-3 down 1 2\n", "f.txt:1: the frame must be a whole number from 1"},
        {"1 down 1 2 3\n", "f.txt:1: unexpected \"3\""},
        {"1 move\n", "f.txt:1: move needs a position: x y"},
        {"5 down 1 2\n4 up\n", "f.txt:2: frame 4 comes before the previous line's frame"},
        {"1 down 1 2\n2 down 1 2\n", "f.txt:2: down while the pointer is already down"},
        {"1 move 1 2\n\n2 up\n", "f.txt:3: up while the pointer is not down"},
        {"1 key Esc down\n", "f.txt:1: unknown key \"Esc\" (names as in ZindleEngine.KeyCode)"},
        {"1 key Escape\n", "f.txt:1: a key line ends in down or up"},
        {"1 key A down\n2 key A down\n", "f.txt:2: key A down while it is down"},
        {"1 key Space up\n", "f.txt:1: key Space up while it is not down"},
        {"1 key Space down now\n", "f.txt:1: unexpected \"now\""},
    };
    for (const Case& c : cases) {
        try {
            ParseInputScript(c.text, "f.txt");
            // Recorded without leaving the loop, so one accepted text does not hide the cases
            // after it. An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
    // A script that cannot be opened is reported with the same type as a malformed one, so a
    // caller needs one handler.
    EXPECT_THROW(app::LoadInputScript("/nonexistent/input.txt"), InputScriptError);
}

// A button of 200 x 100 units at the centre of an overlay canvas on a half-size screen, so
// design coordinates have to be scaled to hit it.
class ScriptedInputEngineTest : public ::testing::Test {
  protected:
    // The 540 x 960 screen is half the script's 1080 x 1920 design space, so a button of 100 x 50
    // pixels covers 200 x 100 design units around 540, 960. The listener notes the frame number,
    // so a test can check when a click came as well as how many there were.
    ScriptedInputEngineTest() {
        auto application = std::make_unique<zindle::Application>();
        application->setScreenSize(540, 960);
        zindle::Application::Install(engine, std::move(application));
        auto canvasObject = zindle::SceneObject::Create("Canvas", nullptr, true);
        canvasObject->AddComponent<zindle::ui::Canvas>();
        auto buttonObject = zindle::SceneObject::Create("Button", canvasObject.Get(), true);
        static_cast<zindle::RectTransform&>(buttonObject->GetTransform()).setSizeDelta({100, 50});
        buttonObject->AddComponent<zindle::ui::Image>();
        buttonObject->AddComponent<zindle::ui::Button>()->onClick().AddListener(
            [this] { clicks.push_back(frame); });
    }

    // The count goes up before the step, so a listener called inside Step sees the number of the
    // frame being run, starting from 1 like the script's frames.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            engine.Step();
        }
    }

    zindle::Engine engine;
    std::vector<int> clicks;
    int frame = 0;
};

TEST_F(ScriptedInputEngineTest, EventsReachTheUiInTheirFramesInDesignCoordinates) {
    // Frame 2: a press and release outside the button; frames 4 to 6: a tap on its centre.
    app::InstallScriptedInput(engine, ParseInputScript("2 down 100 100\n"
                                                       "2 up\n"
                                                       "4 down 540 960\n"
                                                       "6 up 560 970\n",
                                                       "taps.txt"));
    // Five frames cover the miss and the press but not the release. Design 100, 100 is 50, 50 on
    // the screen, left of the button's edge at 270 - 50 = 220.
    RunFrames(5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(zindle::Input::Current().GetMouseButton(0)) << "held from frame 4";
    RunFrames(3);
    // The click belongs to the release in frame 6, not to the press in frame 4, and the miss in
    // frame 2 added none.
    EXPECT_EQ(clicks, std::vector<int>{6});
    // The last position stays after the release, in screen pixels: 560 / 2 = 280 and 970 / 2 =
    // 485.
    EXPECT_EQ(zindle::Input::Current().mousePosition(), glm::vec2(280, 485));
}

TEST_F(ScriptedInputEngineTest, KeyLinesHoldKeysFromTheirFrameToTheirRelease) {
    app::InstallScriptedInput(engine, ParseInputScript("2 key Escape down\n"
                                                       "2 key Space down\n"
                                                       "2 key Space up\n"
                                                       "4 key Escape up\n",
                                                       "keys.txt"));
    const zindle::Input& input = zindle::Input::Of(engine);
    RunFrames(1);
    EXPECT_FALSE(input.anyKey());
    RunFrames(1);
    EXPECT_TRUE(input.GetKeyDown(zindle::KeyCode::Escape) && input.GetKey(zindle::KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(zindle::KeyCode::Space) && input.GetKeyUp(zindle::KeyCode::Space))
        << "a press and a release in one frame both show";
    // Space was released in the frame it was pressed, so it shows both edges yet does not count as
    // held.
    EXPECT_FALSE(input.GetKey(zindle::KeyCode::Space));
    RunFrames(1);
    // No script line names frame 3: Escape is still held from frame 2, while its press shows only
    // in the frame it happened.
    EXPECT_TRUE(input.GetKey(zindle::KeyCode::Escape) &&
                !input.GetKeyDown(zindle::KeyCode::Escape));
    RunFrames(1);
    EXPECT_TRUE(input.GetKeyUp(zindle::KeyCode::Escape) && !input.anyKey());
}

// The refusal does not depend on the script: even an empty step list throws, because the engine
// already has an input.
TEST_F(ScriptedInputEngineTest, RefusesAnInputInstalledBefore) {
    zindle::Input::Install(engine);
    EXPECT_THROW(app::InstallScriptedInput(engine, {}), std::logic_error);
}

}  // namespace
}  // namespace tovrin::test
