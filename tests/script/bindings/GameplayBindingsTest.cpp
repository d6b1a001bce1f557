// The gameplay classes as scripts reach them: every member of the stage, the cannon, the
// projectile and the game tools.

#include <gtest/gtest.h>

#include "gameplay/AimControl.h"
#include "gameplay/Bullet.h"
#include "gameplay/MainControl.h"
#include "gameplay/TankController.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "script/bindings/BindingFixture.h"
#include "support/PhysicsScene.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// Runs Lua snippets against native gameplay components and checks the outcome from both sides: by
// the value a snippet returns, or by the C++ field it changed. Components are created first and
// put into script globals under short names, because the snippets find them by those names. Both
// sides then work on the same instances, so a script's write is read back through the C++ handle.
// The tests go from plain reachability, through a cannon configured and fired by script, to the
// class-wide tools, which need no instance.
class GameplayBindingsTest : public test::BindingFixture {
  protected:
    /// Names of `members` that the class's instance `object` does not answer with a value.
    std::string Missing(const std::string& object, const std::vector<std::string>& members) {
        std::string missing;
        for (const auto& member : members) {
            // The member is read with a dot and never called, so methods and fields are probed
            // alike. Only nil counts as missing: a flag that is false or a level that is 0 still
            // passes, but a reference that is unset would be listed.
            if (Eval("return " + object + "." + member + " == nil").AsBool())
                missing += member + " ";
        }
        return missing;
    }
};

TEST_F(GameplayBindingsTest, EveryMemberIsReachable) {
    auto stageObject = SceneObject::Create("Stage");
    auto stage = stageObject->AddComponent<MainControl>();
    auto cannon = SceneObject::Create("Cannon", stageObject)->AddComponent<TankController>();
    auto bullet = SceneObject::Create("Ball")->AddComponent<Bullet>();
    scripts.SetGlobal("stage", ScriptValue::FromHandle(stage));
    scripts.SetGlobal("cannon", ScriptValue::FromHandle(cannon));
    scripts.SetGlobal("bullet", ScriptValue::FromHandle(bullet));
    // The result is a string of names, so a failure prints exactly which members are absent.
    // `Instance` is looked up on the object here, while the next test calls it on the class.
    EXPECT_EQ(Missing("stage", {"SetIntervalCallback", "ExcIntervalCallback", "SetFishsCallback",
                                "Instance", "ScenePositionToUIPosition", "GetCoinPos",
                                "SetOperLaunch", "GetAddStarPos", "ShowUpLevelEffect",
                                "SetMapColor", "PlayUpdateMapAmi", "PlayMapEnd", "IsSuspendGame"}),
              "");
    EXPECT_EQ(Missing("cannon", {"SetAttack",       "SetShootRate",
                                 "ResetTime",       "SetIsLaunchRotation",
                                 "SetAccState",     "SetDelayedLaunch",
                                 "StopShootBullet", "SetFreeShooting",
                                 "GetBulletGO",     "GenerateShootBullet",
                                 "SetShootLuaCall", "AimNearestBrick",
                                 "SetRotation",     "StopAimNearestBrick",
                                 "isLaunch",        "isOper",
                                 "SkillId",         "isPlayerOper",
                                 "shootAtack",      "shootSpeed",
                                 "shootDouble",     "fortLv",
                                 "tankLevel"}),
              "");
    EXPECT_EQ(Missing("bullet", {"SetAttack", "GetAttack", "SetTrail", "m_speed"}), "");
    EXPECT_EQ(Missing("GameTools",
                      {"compare", "division", "addition", "angle_360", "IsBangs", "Vibrator",
                       "UnitConvert", "RandomFunction", "ConvertDateTimeInt", "GetIP", "GetUdid"}),
              "");
    // Unset references read as nil and can be assigned.
    Eval(
        "stage.OperLaunch = cannon.sceneObject stage.Maps = cannon.transform "
        "cannon.ballParent = stage.transform cannon.buttleModel = bullet.sceneObject "
        "bullet.tail = cannon.transform");
    // The script stored a scene object here and transforms in the next two fields. Comparing them
    // with the C++ originals shows that the references kept their identity on the way through Lua.
    EXPECT_TRUE(stage->OperLaunch == cannon->GetSceneObjectHandle());
    EXPECT_EQ(stage->Maps.Get(), &cannon->GetTransform());
    EXPECT_EQ(cannon->ballParent.Get(), &stage->GetTransform());
    EXPECT_TRUE(Eval("return stage.TopContainer == nil and stage.GoldCoinModle == nil").AsBool());
}

TEST_F(GameplayBindingsTest, ScriptsConfigureTheCannonAndHearItsShots) {
    zindle::PhysicsWorld2D::Of(engine()).SetGravity({0, 0});
    auto stageObject = SceneObject::Create("Stage");
    auto stage = stageObject->AddComponent<MainControl>();
    engine().Frame(0.0);
    // The model is created detached because it serves as the template for shots and is not itself
    // a ball in the scene.
    auto model = SceneObject::CreateDetached("Ball");
    model->AddComponent<zindle::Rigidbody2D>()->setMass(0.0001f);
    model->AddComponent<Bullet>();
    auto cannon = SceneObject::Create("Cannon", stageObject)->AddComponent<TankController>();
    cannon->buttleModel = zindle::Handle<SceneObject>(model);
    scripts.SetGlobal("cannon", ScriptValue::FromHandle(cannon));
    Eval(
        "Shots = {} local stage = MainControl.Instance() "
        "stage:SetIntervalCallback(function(n) Shots[#Shots + 1] = n end) "
        "cannon:SetAttack(9007199254740993) cannon:SetShootRate(0.5) cannon:SetRotation(45) "
        "cannon:SetRotation(20, true) cannon.isLaunch = true cannon:ResetTime()");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would round to
    // 9007199254740992. The exact match shows that the attack value stays an integer from Lua to
    // the field.
    EXPECT_EQ(cannon->attackVal, 9007199254740993);
    EXPECT_TRUE(cannon->isRandomLaunching);
    // The script set 45 first and then 20 with the extra flag, and the later call is the one that
    // counts.
    EXPECT_FLOAT_EQ(cannon->defaultRotation, 20.0f);
    test::RunSteps(engine(), 26);
    // `Shots` grows by one entry per callback, so a length of 1 rules out both a silent callback
    // and a repeated one within these steps.
    EXPECT_EQ(Eval("return #Shots").AsInteger(), 1);
    EXPECT_EQ(Eval("local b = cannon:GetBulletGO() return b:GetComponent('Bullet'):GetAttack()")
                  .AsInteger(),
              0)
        << "a projectile made by GetBulletGO has no attack yet";

    // "StartRotate" turns the cannon toward its argument every frame until stopped.
    cannon->SetRotation(0.0f);
    cannon->SetShootRate(1000.0f);  // no cycle shot re-aims it meanwhile
    Eval("cannon:StartCoroutine('StartRotate', Vector3(-1, 0, 0))");
    engine().RunFrames(120);
    // After SetRotation(0) the up vector is (0, 1), so facing (-1, 0, 0) is a quarter turn. An x
    // below -0.9 accepts an end position up to about 26 degrees short of it.
    EXPECT_LT(cannon->GetTransform().Up().x, -0.9f);
    // The stop has to come before the reset. A rotation coroutine that was still running would
    // turn the cannon away from 0 again during the next five frames, and the check on the up
    // vector would fail.
    Eval("cannon:StopAimNearestBrick() cannon:SetRotation(0)");
    engine().RunFrames(5);
    EXPECT_NEAR(cannon->GetTransform().Up().y, 1.0f, 1e-5);
}

TEST_F(GameplayBindingsTest, GameToolsFromScripts) {
    // The result is a pair read from index 1: the number and its unit. 12345678 / 10000 is
    // 1234.5678, and the fraction is dropped, not rounded.
    EXPECT_EQ(Eval("local u = GameTools.UnitConvert(12345678) return u[1] .. u[2]").AsString(),
              "1234M");
    EXPECT_EQ(Eval("return GameTools.division(7, 0)").AsNumber(), 0.0);
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Warning, "GameTools.division"));
    // The true quotient, 2^63, is one more than the largest 64-bit integer. The expected answer is
    // 0, as for a zero divisor.
    EXPECT_EQ(Eval("return GameTools.division(math.mininteger, -1)").AsNumber(), 0.0);
    // One past the largest integer wraps round to the smallest. The sum is compared as text, which
    // keeps all its digits.
    EXPECT_EQ(Eval("return GameTools.addition(math.maxinteger, 1)").AsString(),
              "-9223372036854775808");
    EXPECT_EQ(Eval("return #GameTools.RandomFunction(3, 0, 5)").AsInteger(), 3);
    // A request for 9 numbers from 0 to 5 must surface as a script error and not as a shorter
    // list.
    EXPECT_NE(ErrorOf("GameTools.RandomFunction(9, 0, 5)").find("invalid arguments to method"),
              std::string::npos);
    EXPECT_EQ(Eval("return GameTools.GetUdid()").AsString(),
              Eval("return GameTools.GetUdid()").AsString());
    // The address depends on the machine, so only its type is checked.
    EXPECT_EQ(Eval("return type(GameTools.GetIP(ADDRESSFAM.IPv4))").AsString(), "string");
    // Subtracting two conversions cancels any constant offset, such as the time zone, and leaves 0
    // - 60 = -60.
    EXPECT_EQ(Eval("return GameTools.ConvertDateTimeInt(0) - GameTools.ConvertDateTimeInt(60)")
                  .AsInteger(),
              -60);
    EXPECT_FALSE(Eval("return GameTools.IsBangs()").AsBool());
}

}  // namespace
}  // namespace tovrin
