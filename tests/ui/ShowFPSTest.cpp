/*
 * Drives the frame rate label with frames of fixed length and reads back what it draws. Each test
 * owns an engine and one object with the component; engine.Frame advances the clock, and Label and
 * Shown read the label from the engine.
 */
#include "ui/ShowFPS.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace tovrin {
namespace {

// The engine is declared before the handle, so it exists when the object is created and outlives
// the handle.
class ShowFPSTest : public ::testing::Test {
  protected:
    const zindle::GuiLabel& Label() const {
        EXPECT_EQ(engine.GuiLabels().size(), 1u);
        return engine.GuiLabels().at(0);
    }
    // The first four characters are the prefix "FPS:", which has to be cut off before the number
    // parses.
    float Shown() const { return std::stof(Label().text.substr(4)); }

    zindle::Engine engine;
    zindle::Handle<ShowFPS> fps = zindle::SceneObject::Create("FPS")->AddComponent<ShowFPS>();
};

TEST_F(ShowFPSTest, TheLabelShowsZeroUntilTheFirstIntervalThenFollowsTheClock) {
    for (int i = 0; i < 25; ++i) engine.Frame(0.02);  // 0.48 s since the start at 0.02 s
    EXPECT_EQ(Label().text, "FPS:0.00");
    EXPECT_EQ(Label().rect, (zindle::Rect{1080 / 2 - 100, 20, 200, 200}));
    EXPECT_EQ(Label().style, (zindle::GUIStyle{40, zindle::Color::White(), false}));
    // Five more frames reach 0.58 s, by which time the first measured value must be shown: 1 /
    // 0.02 s is 50.
    for (int i = 0; i < 5; ++i) engine.Frame(0.02);
    EXPECT_EQ(Label().text.rfind("FPS:", 0), 0u);
    EXPECT_NEAR(Shown(), 50.0f, 2.0f);
    EXPECT_EQ(Label().text.size(), std::string("FPS:50.00").size()) << "two decimals";

    // These 1.2 s at the slower rate push the earlier frames out of the figure, leaving 1 / 0.04 s
    // = 25.
    for (int i = 0; i < 30; ++i) engine.Frame(0.04);
    EXPECT_NEAR(Shown(), 25.0f, 1.0f);
}

}  // namespace
}  // namespace tovrin
