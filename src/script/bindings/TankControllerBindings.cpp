// The cannon as scripts configure it. "StartRotate" and "StartRotateSlef" are started by name
// through the behaviour's StartCoroutine.

#include "gameplay/TankController.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Exposes the cannon's controls as methods and its settings as plain fields. Field writes go
// straight to the member with no setter in between, so no code runs at that moment to react to
// them.
void RegisterTankController(ScriptHost& host) {
    using T = TankController;
    // SetRotation is bound twice. A member pointer carries no default arguments, so the lambda
    // supplies the form with just the angle, and the pointer after it binds the full parameter
    // list. Field names such as shootAtack and buttleModel are spelled for scripts exactly as in
    // the C++ class, and scripts depend on that spelling.
    host.Module(zindle::lua::kGlobalModule)
        .Class<T>("TankController")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetAttack", &T::SetAttack)
        .Method("SetShootRate", &T::SetShootRate)
        .Method("ResetTime", &T::ResetTime)
        .Method("SetIsLaunchRotation", &T::SetIsLaunchRotation)
        .Method("SetAccState", &T::SetAccState)
        .Method("SetDelayedLaunch", &T::SetDelayedLaunch)
        .Method("StopShootBullet", &T::StopShootBullet)
        .Method("SetFreeShooting", &T::SetFreeShooting)
        .Method("GetBulletGO", &T::GetBulletGO)
        .Method("GenerateShootBullet", &T::GenerateShootBullet)
        .Method("SetShootLuaCall", &T::SetShootLuaCall)
        .Method("AimNearestBrick", &T::AimNearestBrick)
        .Method("SetRotation", [](T& cannon, float z) { cannon.SetRotation(z); })
        .Method("SetRotation", &T::SetRotation)
        .Method("StopAimNearestBrick", &T::StopAimNearestBrick)
        .Property("isLaunch", &T::isLaunch)
        .Property("isOper", &T::isOper)
        .Property("SkillId", &T::SkillId)
        .Property("isPlayerOper", &T::isPlayerOper)
        .Property("buttleModel", &T::buttleModel)
        .Property("operButtleModel", &T::operButtleModel)
        .Property("SkillButtleModel1", &T::SkillButtleModel1)
        .Property("SkillButtleModel2", &T::SkillButtleModel2)
        .Property("SkillButtleModel3", &T::SkillButtleModel3)
        .Property("ballParent", &T::ballParent)
        .Property("shootAtack", &T::shootAtack)
        .Property("shootSpeed", &T::shootSpeed)
        .Property("shootDouble", &T::shootDouble)
        .Property("fortLv", &T::fortLv)
        .Property("tankLevel", &T::tankLevel);
}

}  // namespace tovrin::bindings
