// The targets and the race as scripts reach them.

#include <gtest/gtest.h>

#include "gameplay/Enemy.h"
#include "gameplay/EnemyControl.h"
#include "gameplay/Fish.h"
#include "gameplay/RankShip.h"
#include "platform/physics/BoxCollider2D.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// These tests run Lua against RankShip, Fish, EnemyControl and Enemy, then compare what the script
// did with what the C++ objects hold. Each test builds its own scene objects, publishes the
// components as script globals through handles, and runs one Eval chunk that calls methods and
// assigns fields. The checks then go both ways: C++ reads the members directly, and further Eval
// calls read them back through the binding. The globals have to be set before the chunk runs,
// since the chunk finds the objects by those names.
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
    // In Lua a userdata never equals nil, so these references, which nothing has assigned, must
    // reach the script as real nil values and not as wrapped empty handles.
    EXPECT_TRUE(Eval("return ship.TapSkeleton == nil and ship.BG == nil").AsBool());
    EXPECT_TRUE(Eval("return RankShip ~= nil").AsBool());
}

TEST_F(TargetBindingsTest, ScriptsSendFishAndDriveTheSpawner) {
    auto object = SceneObject::Create("Fish");
    // The collider has to be on the object because the effect of SetSollisionSize(120, 40) is
    // checked through its size.
    object->AddComponent<zindle::BoxCollider2D>();
    auto fish = object->AddComponent<Fish>();
    auto control = SceneObject::Create("Enemies")->AddComponent<EnemyControl>();
    scripts.SetGlobal("fish", ScriptValue::FromHandle(fish));
    scripts.SetGlobal("control", ScriptValue::FromHandle(control));
    Eval(R"(
        fish:SetRoute(Vector3(10, 20, 0), Vector3(-300, 20, 0))
        fish:SetSpeed(3)
        fish:SetBlood(9007199254740993)
        fish:SetSollisionSize(120, 40)
        fish:SetBeAttackedLuaCall(function() end)
        fish:SetOverflowLuaCall(function() end)
        fish.IsBigFish = true
        fish.IsSpecialFish = true
        fish.IsFishs = true
        fish.IsVibrate = true
        fish:UpdateSwimmingState()
        control:SetIsFishs(true)
        control:SetGenerateLuaCall(function() end)
        control:SetShowCordonComp(true)
    )");
    EXPECT_EQ(fish->GetTransform().GetLocalPosition(), glm::vec3(10, 20, 0));
    EXPECT_TRUE(fish->Automatic);
    EXPECT_FLOAT_EQ(fish->speed, 3.0f);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would round to
    // 9007199254740992. The check therefore fails if the value passes through floating point
    // anywhere between the script and the field.
    EXPECT_EQ(fish->bloodVal, 9007199254740993);
    EXPECT_EQ(object->GetComponent<zindle::BoxCollider2D>()->size(), glm::vec2(120, 40));
    EXPECT_TRUE(fish->beAttackedLuaCall && fish->overflowLuaCall);
    EXPECT_TRUE(fish->IsBigFish && fish->IsSpecialFish && fish->IsFishs && fish->IsVibrate);
    // The script sets all four flags before it calls UpdateSwimmingState, and 3 is the index
    // expected after that call.
    EXPECT_EQ(fish->amiIdx, 3);
    EXPECT_FLOAT_EQ(control->fishInterval, 1.0f);
    EXPECT_TRUE(Eval("return control.BoomEffect == nil and control.CordonComp == nil and "
                     "fish.goShadow == nil and type(control.PlayBoom) == 'function' and "
                     "type(fish.BombGoldCoin) == 'function' and "
                     "type(fish.BombParticle) == 'function'")
                    .AsBool());
}

TEST_F(TargetBindingsTest, ScriptsConfigureBlocksThroughTheirOwnBinding) {
    auto block = SceneObject::Create("Block")->AddComponent<Enemy>();
    scripts.SetGlobal("block", ScriptValue::FromHandle(block));
    Eval(R"(
        block:SetBlood(9007199254740993)
        block:SetEnemyType(5)
        block:SetBeAttackedLuaCall(function() end)
        block:SetOverflowLuaCall(function() end)
    )");
    EXPECT_EQ(block->GetBlood(), 9007199254740993);
    EXPECT_EQ(block->enemyType, 5);
    EXPECT_TRUE(block->beAttackedLuaCall && block->overflowLuaCall);
    EXPECT_EQ(Eval("return block:GetBlood()").AsInteger(), 9007199254740993);
    // Nothing has moved the block, so its distance is 0 - (-420) = 420, which is over 300.
    EXPECT_FALSE(Eval("return block:IsWarn()").AsBool()) << "at 0, more than 300 above -420";
    // Scripts get the blood through GetBlood, while the name bloodVal must read as nil on a block.
    EXPECT_TRUE(Eval("return type(block.BombGoldCoin) == 'function' and "
                     "type(block.BombStar) == 'function' and "
                     "type(block.BombParticle) == 'function' and block.bloodVal == nil")
                    .AsBool())
        << "the operations and no more";
}

}  // namespace
}  // namespace tovrin
