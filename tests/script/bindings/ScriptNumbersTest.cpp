// Numbers that scripts hand to the engine: NaN, infinities and numbers past a float's range are
// refused where they enter, with the usual error naming the member, and the old value stays.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/RankShip.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "script/bindings/BindingFixture.h"
#include "ui/PanelManager.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

class ScriptNumbersTest : public test::BindingFixture {
  protected:
    ScriptNumbersTest() {
        ship = SceneObject::Create("Ship")->AddComponent<RankShip>();
        ship->Speed = 1;  // a ship at rest takes no speed
        particles = SceneObject::Create("Sparks")->AddComponent<zindle::ParticleSystem>();
        panel = SceneObject::Create("Panel", nullptr, true);
        panels = SceneObject::Create("Panels")->AddComponent<PanelManager>();
        scripts.SetGlobal("ship", ScriptValue::FromHandle(ship));
        scripts.SetGlobal("sparks", ScriptValue::FromHandle(particles));
        scripts.SetGlobal("panel", ScriptValue::FromHandle(panel));
        scripts.SetGlobal("panels", ScriptValue::FromHandle(panels));
    }

    zindle::Handle<RankShip> ship;
    zindle::Handle<zindle::ParticleSystem> particles;
    zindle::Handle<SceneObject> panel;
    zindle::Handle<PanelManager> panels;
};

TEST_F(ScriptNumbersTest, NumbersOffTheFloatsAreRefusedAndTheOldValueStays) {
    struct Case {
        const char* code;
        const char* error;      // what the message holds after "Test:1: "
        const char* unchanged;  // a script expression that is still true afterwards
    };
    const Case cases[] = {
        {"panels:ResizeImage(panel, 0/0, 0/0)",
         "invalid arguments to method: PanelManager.ResizeImage: argument #2 expected a "
         "finite number, got ",
         "panel.transform.sizeDelta == Vector2(100, 100)"},
        {"ship:SetSpeed(0/0)",
         "invalid arguments to method: RankShip.SetSpeed: argument #1 expected a finite number, "
         "got ",
         "ship:GetSpeed() == 1"},
        {"ship:SetSpeed(-math.huge)", "argument #1 expected a finite number, got -inf",
         "ship:GetSpeed() == 1"},
        {"sparks.startSpeed = 1e300",
         "invalid value for property ParticleSystem.startSpeed: expected a finite "
         "number, got 1e+300",
         "sparks.startSpeed == 200"},
        {"sparks.emissionRate = math.huge", "ParticleSystem.emissionRate: expected a finite number",
         "sparks.emissionRate == 10"},
        {"ship.transform.position = Vector3(math.huge, 0/0, 0)",
         "invalid value for property Transform.position: expected finite numbers, got "
         "Vector3(inf, ",
         "ship.transform.position == Vector3(0, 0, 0)"},
        {"panel.transform.sizeDelta = Vector2(1e300, 1)",
         "invalid value for property RectTransform.sizeDelta",
         "panel.transform.sizeDelta == Vector2(100, 100)"},
        {"panel.transform.localScale = Vector3(1, -1e39, 1)", "expected finite numbers",
         "panel.transform.localScale == Vector3(1, 1, 1)"},
        // Counts past int's range do not convert; negative and huge ones are capped.
        {"sparks:Emit(2^40)", "argument #1 expected int", "sparks.particleCount == 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string error = ErrorOf(c.code);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(Eval(std::string("return ") + c.unchanged).AsBool());
    }
    // Finite numbers, the largest float and huge or negative counts still go through.
    Eval(R"(
        ship:SetSpeed(3.4e38)
        sparks:Emit(2147483647)
        sparks:Emit(-5)
        panels:ResizeImage(panel, 20, -1)
    )");
    EXPECT_FLOAT_EQ(ship->Speed, 3.4e38f);
    EXPECT_EQ(particles->particleCount(), particles->maxParticles);
    EXPECT_FLOAT_EQ(static_cast<zindle::RectTransform&>(panel->GetTransform()).sizeDelta().x,
                    20.0f);
}

}  // namespace
}  // namespace tovrin
