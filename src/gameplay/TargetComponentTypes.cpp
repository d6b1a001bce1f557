/*
 * Gives scene files and templates their names for the race ship, fish, blocks, aim and small
 * helper components, together with the fields the data may set. One function makes all the
 * registrations on the caller's registry, each independent of the others. Each string has to stay
 * as existing data spells it, odd spellings included.
 */
#include "gameplay/TargetComponentTypes.h"

#include "gameplay/AimControl.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyControl.h"
#include "gameplay/Fish.h"
#include "gameplay/ParticleAutoDestruction.h"
#include "gameplay/RankShip.h"
#include "gameplay/SubMove.h"
#include "gameplay/Wait.h"
#include "platform/reflect/ComponentRegistry.h"

namespace tovrin {

void RegisterTargetComponentTypes(zindle::ComponentRegistry& registry) {
    using R = RankShip;
    registry.Register<R>("RankShip")
        .Field("Speed", &R::Speed)
        .Field("IsNPC", &R::IsNPC)
        .Field("IsStart", &R::IsStart)
        .Field("Tips", &R::Tips)
        .Field("TapSkeleton", &R::TapSkeleton)
        .Field("BG", &R::BG)
        .Field("FishNum", &R::FishNum)
        .Field("BGSpped", &R::BGSpped);
    using F = Fish;
    registry.Register<F>("Fish")
        .Field("speed", &F::speed)
        .Field("IsVibrate", &F::IsVibrate)
        .Field("goShadow", &F::goShadow)
        .Field("IsFishs", &F::IsFishs)
        .Field("IsSpecialFish", &F::IsSpecialFish)
        .Field("IsBigFish", &F::IsBigFish)
        .Field("AnimationInterval", &F::AnimationInterval)
        .Field("amiIdx", &F::amiIdx);
    registry.Register<Enemy>("Enemy")
        .Field("overflowY", &Enemy::overflowY)
        .Field("enemyType", &Enemy::enemyType);
    registry.Register<EnemyControl>("EnemyControl")
        .Field("BoomEffect", &EnemyControl::BoomEffect)
        .Field("CordonComp", &EnemyControl::CordonComp);
    // No fields: the particle systems it watches are collected when it starts.
    registry.Register<ParticleAutoDestruction>("ParticleAutoDestruction");
    // The moving node, son, is not offered to data because the component takes its own node at
    // start.
    registry.Register<SubMove>("SubMove")
        .Field("moveToUP", &SubMove::moveToUP)
        .Field("speed", &SubMove::speed);
    // Wait::Start sets NowAngle to 0, so only UpdateAngle shapes the turning from data.
    registry.Register<Wait>("Wait")
        .Field("UpdateAngle", &Wait::UpdateAngle)
        .Field("NowAngle", &Wait::NowAngle);
    registry.Register<AimControl>("AimControl").Field("transAim", &AimControl::transAim);
}

}  // namespace tovrin
