/*
 * Checks that labels drawn in OnGUI are collected in call order and stay readable after the frame.
 * StatusLabel draws two labels per pass, and the tests read the list back from the engine.
 */
#include "platform/scene/ImmediateGui.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

using ::testing::ElementsAre;

class StatusLabel : public Behaviour {
  public:
    std::string message = "first";

  protected:
    void OnGUI() override {
        GUI::Label(Rect{10, 120, 960, 50}, message);
        GUI::Label(Rect{10, 0, 500, 50}, "note");
    }
};

TEST(ImmediateGuiTest, LabelsOfTheLastPassAreKeptForTheRenderer) {
    Engine engine;
    auto label = SceneObject::Create("View")->AddComponent<StatusLabel>();
    engine.Frame(0.01);
    EXPECT_THAT(engine.GuiLabels(), ElementsAre(GuiLabel{Rect{10, 120, 960, 50}, "first", {}},
                                                GuiLabel{Rect{10, 0, 500, 50}, "note", {}}));
    label->message = "second";
    engine.Frame(0.01);
    ASSERT_EQ(engine.GuiLabels().size(), 2u) << "each pass starts a new list";
    EXPECT_EQ(engine.GuiLabels()[0].text, "second");

    // With nothing drawing, the pass still replaces the old list, so no stale label stays on
    // screen.
    label->SetEnabled(false);
    engine.Frame(0.01);
    EXPECT_TRUE(engine.GuiLabels().empty());
    // No pass is running here, so there is no list to add to and the call throws.
    EXPECT_THROW(GUI::Label(Rect{0, 0, 1, 1}, "outside"), std::logic_error);
}

}  // namespace
}  // namespace zindle
