// The host's base script from the content tree, with the value types crossing the boundary.

#include <gtest/gtest.h>

#include "platform/lua/ScriptHost.h"

namespace zindle::lua {
namespace {

// Binds three native functions and starts the host on the content scripts. Each function takes and
// returns one value type, so a call from Lua converts the value in both directions.
class ZindleBaseTest : public ::testing::Test {
  protected:
    ZindleBaseTest() {
        host.SetFileReader(ScriptHost::FolderReader(TOVRIN_SOURCE_DIR "/content/scripts"));
        // Offset and Fade change the value, so a result that merely passed through would be
        // noticed. Turn returns its input and so tests the conversion of quaternions alone.
        host.Module(kGlobalModule)
            .Function("Offset", [](Vector3 v) { return v + Vector3(1, 0, 0); })
            .Function("Fade", [](Color c) { return Color(c.r, c.g, c.b, c.a / 2); })
            .Function("Turn", [](Quaternion q) { return q; });
        host.Start();
    }

    // Runs the code as an expression and gives its first result. Further results are dropped.
    ScriptValue Eval(const std::string& code) { return host.DoString("return " + code)[0]; }

    ScriptHost host;
};

// Each expression is evaluated in Lua and yields a boolean, so the comparison uses the scripts'
// own equality and operators, not the native ones.
TEST_F(ZindleBaseTest, VectorsHaveTheArithmeticScriptsExpect) {
    struct Case {
        const char* expression;
        bool expected;
    };
    // Some rows fix less obvious rules. Lerp with a factor of 2 stops at the end value, so factors
    // are clamped. Adding colors does not clamp: red and green each have alpha 1, and the sum has
    // alpha 2. The one false row demands that two reads of Vector3.zero are equal yet not the same
    // object, so a script changing one cannot spoil the constant for others.
    const Case cases[] = {
        {"Vector3(1, 2, 3) + Vector3.one == Vector3(2, 3, 4)", true},
        {"Vector3(1, 2, 3) - Vector3(1, 1, 1) == Vector3.New(0, 1, 2)", true},
        {"Vector3(1, 2, 3) * 2 == 2 * Vector3(1, 2, 3)", true},
        {"Vector3(2, 4, 6) / 2 == Vector3(1, 2, 3)", true},
        {"-Vector3.up == Vector3.down", true},
        {"Vector3(3, 4, 0).magnitude == 5", true},
        {"Vector3(0, 0, 9).normalized == Vector3.forward", true},
        {"Vector3.Dot(Vector3.right, Vector3.up) == 0", true},
        {"Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward", true},
        {"Vector3.Distance(Vector3.zero, Vector3(0, 3, 4)) == 5", true},
        {"Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 2) == Vector3(10, 0, 0)", true},
        {"math.abs(Vector3.Angle(Vector3.right, Vector3.up) - 90) < 1e-9", true},
        {"Vector3.zero ~= Vector3.zero or rawequal(Vector3.zero, Vector3.zero)", false},
        {"Vector2(3, 4).magnitude == 5 and Vector2.up + Vector2.right == Vector2.one", true},
        {"Vector2.SignedAngle(Vector2.right, Vector2.up) > 89.9", true},
        {"Color.red + Color.green == Color(1, 1, 0, 2)", true},
        {"Color.Lerp(Color.black, Color.white, 0.5) == Color(0.5, 0.5, 0.5, 1)", true},
        {"(Quaternion.Euler(0, 0, 90) * Vector3.right) == Vector3.up", true},
        {"Quaternion.Euler(0, 0, 90) * Quaternion.Euler(0, 0, 90) == Quaternion.Euler(0, 0, 180)",
         true},
        {"math.abs(Quaternion.Euler(10, 20, 30).eulerAngles.y - 20) < 1e-4", true},
        {"(Quaternion.FromToRotation(Vector3.up, Vector3.left) * Vector3.up) == Vector3.left",
         true},
        {"Quaternion.Inverse(Quaternion.Euler(0, 0, 30)) * Quaternion.Euler(0, 0, 30) == "
         "Quaternion.identity",
         true},
    };
    // The expression is printed on failure, as the table has no other names for its rows.
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression).AsBool(), c.expected) << c.expression;
}

TEST_F(ZindleBaseTest, ValueTypesCrossTheBoundaryByValue) {
    ScriptValue moved = Eval("Offset(Vector3(1, 2, 3))");
    // An assertion, so that AsVector3 is not called on a value of another kind.
    ASSERT_EQ(moved.GetKind(), ScriptValue::Kind::Vector3);
    EXPECT_EQ(moved.AsVector3(), Vector3(2, 2, 3));
    EXPECT_TRUE(Eval("Offset(Vector3.zero) == Vector3.right").AsBool());
    // A Vector2 is accepted where a Vector3 is expected and gets z = 0: (1, 1) becomes (1, 1, 0),
    // and Offset makes it (2, 1, 0).
    EXPECT_TRUE(Eval("Offset(Vector2(1, 1)) == Vector3(2, 1, 0)").AsBool());
    EXPECT_TRUE(Eval("Fade(Color.white).a == 0.5").AsBool());
    EXPECT_TRUE(Eval("Turn(Quaternion.Euler(0, 0, 90)) == Quaternion.Euler(0, 0, 90)").AsBool());
    // A vector coming from native code must have the script's Vector3 table as its metatable.
    // Without it, operators and fields such as magnitude would not work on returned values.
    EXPECT_TRUE(Eval("getmetatable(Offset(Vector3.zero)) == Vector3").AsBool());

    // The same holds for values set from native code: spot has magnitude 5, the square root of 9 +
    // 16, computed by the script type.
    host.SetGlobal("spot", Vector2(3, 4));
    EXPECT_EQ(Eval("spot.magnitude").AsNumber(), 5.0);
    std::string message;
    try {
        // A wrong argument type must raise a script error before the native function runs. The
        // message names the chunk and line, the function, the argument counted from 1, and both
        // types.
        host.DoString("Offset('here')", "Aim");
    } catch (const ScriptError& error) {
        message = error.what();
    }
    EXPECT_EQ(message,
              "Aim:1: invalid arguments to method: Offset: argument #1 expected Vector3, "
              "got string");
}

}  // namespace
}  // namespace zindle::lua
