// The targets and the race as scripts reach them.

#include <gtest/gtest.h>

#include "gameplay/RankShip.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

class TargetBindingsTest : public test::BindingFixture {};

TEST_F(TargetBindingsTest, ScriptsSetUpAndReadTheRace) {
    auto object = SceneObject::Create("Ship");
    auto ship = object->AddComponent<RankShip>();
    auto tips = SceneObject::Create("Tips", object);
    scripts.SetGlobal("ship", ScriptValue::FromHandle(ship));
    scripts.SetGlobal("tips", ScriptValue::FromHandle(tips));
    Eval(R"(
        ship.Tips = tips
        ship:initdata()
        ship:SetStates(true)
        ship:SetSpeed(2)
        ship.IsNPC = true
        ship.FishNum = 4
    )");
    EXPECT_FLOAT_EQ(ship->Speed, 2.0f);
    EXPECT_TRUE(ship->IsStart);
    EXPECT_TRUE(ship->IsNPC);
    EXPECT_EQ(ship->Tips.Get(), tips.Get());
    EXPECT_EQ(Eval("return ship:GetFishNum()").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(Eval("return ship:GetSpeed()").AsNumber(), 2.0);
    EXPECT_TRUE(Eval("return ship.TapSkeleton == nil and ship.BG == nil").AsBool());
    EXPECT_TRUE(Eval("return RankShip ~= nil").AsBool());
}

}  // namespace
}  // namespace tovrin
