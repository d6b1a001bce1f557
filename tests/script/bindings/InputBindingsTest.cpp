// Input from scripts: keys held, pressed and released in a frame, mouse buttons and touches, and
// refusals of keys and buttons that do not exist.

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/system/Input.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

// Simulated key presses and touches go in from C++, a frame is run, and scripts are then asked
// what they see. Each round keeps that order. The checks lean on the Input, Key and Phase globals
// that the first Eval sets, so it has to come before them.
class InputBindingsTest : public test::BindingFixture {
  protected:
    InputBindingsTest() : input(zindle::Input::Install(engine())) {}
    bool Check(const std::string& expression) { return Eval("return " + expression).AsBool(); }
    zindle::Input& input;
};

TEST_F(InputBindingsTest, ScriptsReadTheFramesKeysButtonsAndTouches) {
    Eval("Input, Key, Phase = ZindleEngine.Input, ZindleEngine.KeyCode, ZindleEngine.TouchPhase");
    input.PressKey(zindle::KeyCode::Escape);
    input.BeginTouch({300, 400});
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(Check("Input.GetKeyDown(Key.Escape) and Input.GetKey(Key.Escape)"));
    EXPECT_TRUE(Check("Input.anyKeyDown and not Input.GetKey(Key.Space)"));
    // No mouse button is pressed in the test: the touch alone makes button 0 read as down.
    EXPECT_TRUE(Check("Input.GetMouseButtonDown(0) and Input.touchCount == 1"));
    EXPECT_TRUE(Check("Input.GetTouch(0).phase == Phase.Began"));
    EXPECT_TRUE(Check("Input.mousePosition == Vector3(300, 400, 0)"));

    input.ReleaseKey(zindle::KeyCode::Escape);
    input.MoveTouch({310, 400});
    engine().Frame(1.0 / 60);
    // The touch is still down in this frame, so the check also shows that a held touch does not
    // count towards anyKey.
    EXPECT_TRUE(Check("Input.GetKeyUp(Key.Escape) and not Input.anyKey"));
    EXPECT_TRUE(Check("Input.GetTouch(0).phase == Phase.Moved"));
    // The move from x 300 to x 310 since the last frame gives 10.
    EXPECT_TRUE(Check("Input.GetTouch(0).deltaPosition.x == 10"));

    input.EndTouch();
    engine().Frame(1.0 / 60);
    // The second frame moves the checks past the frame that takes in the touch's end.
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(Check("Input.touchCount == 0 and not Input.GetMouseButton(0)"));
    EXPECT_NE(ErrorOf("Input.GetKey(999)").find("unknown key 999"), std::string::npos);
    EXPECT_NE(ErrorOf("Input.GetMouseButton(3)").find("no mouse button 3"), std::string::npos);
    EXPECT_NE(ErrorOf("Input.GetTouch(0)").find("no touch 0"), std::string::npos);
}

}  // namespace
}  // namespace tovrin
