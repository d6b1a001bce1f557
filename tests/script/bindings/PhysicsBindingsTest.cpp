// 2D physics from scripts: bodies pushed and turned, colliders switched off, rays and overlaps
// filtered by layer, through the real host and world.

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

// Scripts build bodies and colliders, C++ advances the engine in fixed frames of 0.02 s, and
// script expressions then report on the result. Objects the later checks need are kept in script
// globals, while helpers such as E stay local to their chunk. One test follows a single body
// through pushing, sleeping and kinematic motion; the other sets out three boxes once and sends
// many queries at them.
class PhysicsBindingsTest : public test::BindingFixture {
  protected:
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(0.02);
    }
    bool Check(const std::string& expression) { return Eval("return " + expression).AsBool(); }
};

TEST_F(PhysicsBindingsTest, ScriptsPushTurnAndRestBodies) {
    Eval(R"(
        local E = ZindleEngine
        ball = E.SceneObject('Ball')
        ball.transform.position = Vector3(0, 0, 0)
        body = ball:AddComponent('ZindleEngine.Rigidbody2D')
        ball:AddComponent('ZindleEngine.BoxCollider2D').size = Vector2(20, 20)
        body.gravityScale = 0
        body:AddForce(Vector2(30, 0), E.ForceMode2D.Impulse)
        body:AddTorque(1e6, E.ForceMode2D.Impulse)
    )");
    Steps(1);
    // With gravity switched off for the body, the impulse alone sets its speed along x.
    EXPECT_TRUE(Check("math.abs(body.velocity.x - 30) < 1e-3"));
    EXPECT_TRUE(Check("body.angularVelocity > 0")) << "counter-clockwise";
    EXPECT_TRUE(Check("body.position.x > 0 and body.rotation > 0"));
    EXPECT_TRUE(Check("not body:IsSleeping()"));
    Eval("body:Sleep()");
    Steps(3);
    // Putting the body to sleep also clears the velocity the impulse gave it, and three frames do
    // not wake it.
    EXPECT_TRUE(Check("body:IsSleeping() and body.velocity.x == 0"));
    const float x = Eval("return ball.transform.position.x").AsNumber();
    Steps(3);
    EXPECT_FLOAT_EQ(Eval("return ball.transform.position.x").AsNumber(), x);
    Eval(
        "body:WakeUp(); body.velocity = Vector2(0, 10); body.bodyType = "
        "ZindleEngine.RigidbodyType2D.Kinematic");
    // Five frames of 0.02 s at speed 10 move the body about 1 unit up, and the limit of 0.9 leaves
    // room for rounding.
    Steps(5);
    EXPECT_TRUE(Check("body.isKinematic and ball.transform.position.y > 0.9"));
    EXPECT_NE(ErrorOf("body.bodyType = 7").find("unknown body type 7"), std::string::npos);
    EXPECT_NE(ErrorOf("body:AddForce(Vector2(1, 0), 5)").find("unknown force mode 5"),
              std::string::npos);
}

TEST_F(PhysicsBindingsTest, RaysAndOverlapsSeeTheLayersAskedForAndNoDisabledCollider) {
    Eval(R"(
        local E = ZindleEngine
        local function Box(name, x, y, layer)
            local o = E.SceneObject(name)
            o.transform.position = Vector3(x, y, 0)
            o.layer = layer
            local box = o:AddComponent('ZindleEngine.BoxCollider2D')
            box.size = Vector2(100, 100)
            return box
        end
        near = Box('Near', 300, 0, 0)
        far = Box('Far', 600, 0, 3)
        above = Box('Above', 0, 400, 3)
    )");
    // A frame runs with the boxes in place before the first query is made.
    Steps(1);
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Each box reaches 50 from its centre, so Near spans x 250 to 350, Far 550 to 650 and Above y
    // 350 to 450. The last number is a layer mask: 8 is 1 shifted by 3 and picks layer 3, while 1
    // picks layer 0. The 400 by 50 overlap box covers x 250 to 650 and meets two boxes; turned by
    // 90 degrees it covers 425 to 475 and meets none. A radius of 260 reaches Near, 360 also
    // Above, and a NaN radius finds nothing.
    const Case cases[] = {
        {"Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0)).sceneObject.name", "Near"},
        {"Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0), 1000, 8).sceneObject.name", "Far"},
        {"tostring(Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0), 200))", "nil"},
        {"Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0)).distance", "250.0"},
        {"Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0)).normal.x", "-1.0"},
        {"Physics2D.OverlapPoint(Vector2(620, 30)).sceneObject.name", "Far"},
        {"tostring(Physics2D.OverlapPoint(Vector2(620, 30), 1))", "nil"},
        {"#Physics2D.OverlapBox(Vector2(450, 0), Vector2(400, 50), 0)", "2"},
        {"#Physics2D.OverlapBox(Vector2(450, 0), Vector2(400, 50), 0, 1)", "1"},
        {"#Physics2D.OverlapBox(Vector2(450, 0), Vector2(400, 50), 90)", "0"},
        {"#Physics2D.OverlapCircle(Vector2(0, 0), 260)", "1"},
        {"#Physics2D.OverlapCircle(Vector2(0, 0), 360)", "2"},
        {"#Physics2D.OverlapCircle(Vector2(0, 0), 0 / 0)", "0"},
    };
    Eval("Physics2D = ZindleEngine.Physics2D");
    for (const Case& c : cases) {
        EXPECT_EQ(Eval("return tostring(" + std::string(c.expression) + ")").AsString(), c.expected)
            << c.expression;
    }
    // No frame runs between the switch and the ray, so a collider must drop out of queries at
    // once, and come back at once when enabled again.
    Eval("near.enabled = false");
    EXPECT_EQ(
        Eval("return Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0)).sceneObject.name").AsString(),
        "Far");
    Eval("near.enabled = true");
    EXPECT_EQ(
        Eval("return Physics2D.Raycast(Vector2(0, 0), Vector2(1, 0)).collider == near").AsBool(),
        true);
}

}  // namespace
}  // namespace tovrin
