/*
 * Ties the component names and field names used by scene files and templates to the C++ classes
 * and their member pointers. One function fills the registry it is given and keeps no state of its
 * own, so it has to run before anything looks these types up by name. The strings are what the
 * data sees: a member can be renamed freely as long as its string stays, while a changed string no
 * longer matches existing data.
 */
#include "gameplay/GameplayComponentTypes.h"

#include "gameplay/Bullet.h"
#include "gameplay/MainControl.h"
#include "gameplay/TankController.h"
#include "platform/reflect/ComponentRegistry.h"

namespace tovrin {

void RegisterGameplayComponentTypes(zindle::ComponentRegistry& registry) {
    registry.Register<Bullet>("Bullet")
        .Field("m_speed", &Bullet::m_speed)
        .Field("tail", &Bullet::tail);
    using T = TankController;
    // Running state such as timer, isAcc and generagePos is not listed, so this table gives data
    // no name for it.
    registry.Register<T>("TankController")
        .Field("isLaunch", &T::isLaunch)
        .Field("isOper", &T::isOper)
        .Field("SkillId", &T::SkillId)
        .Field("isPlayerOper", &T::isPlayerOper)
        .Field("buttleModel", &T::buttleModel)
        .Field("operButtleModel", &T::operButtleModel)
        .Field("SkillButtleModel1", &T::SkillButtleModel1)
        .Field("SkillButtleModel2", &T::SkillButtleModel2)
        .Field("SkillButtleModel3", &T::SkillButtleModel3)
        .Field("ballParent", &T::ballParent)
        .Field("shootAtack", &T::shootAtack)
        .Field("IsLaunchRotation", &T::IsLaunchRotation)
        .Field("shootRate", &T::shootRate)
        .Field("delayedLaunchTime", &T::delayedLaunchTime)
        .Field("shootSpeed", &T::shootSpeed)
        .Field("shootDouble", &T::shootDouble)
        .Field("fortLv", &T::fortLv)
        .Field("attackVal", &T::attackVal)
        .Field("tankLevel", &T::tankLevel)
        .Field("defaultRotation", &T::defaultRotation)
        .Field("isRandomLaunching", &T::isRandomLaunching);
    using M = MainControl;
    // The four period fields accept any number here; MainControl replaces values that are not
    // positive with its defaults when it reads them. Its timers, tiles and captured colours are
    // left out because the running stage fills them.
    registry.Register<M>("MainControl")
        .Field("TopContainer", &M::TopContainer)
        .Field("EnemyContainer", &M::EnemyContainer)
        .Field("BottomContainer", &M::BottomContainer)
        .Field("EffectContainer", &M::EffectContainer)
        .Field("GiftContainer", &M::GiftContainer)
        .Field("Maps", &M::Maps)
        .Field("LaunchContainer", &M::LaunchContainer)
        .Field("TxtMoney", &M::TxtMoney)
        .Field("GoldCoinModle", &M::GoldCoinModle)
        .Field("StarCoinModle", &M::StarCoinModle)
        .Field("OperLaunch", &M::OperLaunch)
        .Field("AddStar", &M::AddStar)
        .Field("IsSuspendGame", &M::IsSuspendGame)
        .Field("specialFishPeriod", &M::specialFishPeriod)
        .Field("bigFishPeriod", &M::bigFishPeriod)
        .Field("fishsPeriod", &M::fishsPeriod)
        .Field("fishsDuration", &M::fishsDuration);
}

}  // namespace tovrin
