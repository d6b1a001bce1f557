// The block's configuration, as scripts reach it through the block objects they create.

#include "gameplay/Enemy.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Binds methods only and no fields, so scripts change blood and type and install their two
// callbacks through the native setters. Naming Behaviour as the base also gives scripts the
// members bound for that class.
void RegisterEnemy(ScriptHost& host) {
    using E = Enemy;
    host.Module(zindle::lua::kGlobalModule)
        .Class<E>("Enemy")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetBlood", &E::SetBlood)
        .Method("GetBlood", &E::GetBlood)
        .Method("SetBeAttackedLuaCall", &E::SetBeAttackedLuaCall)
        .Method("SetOverflowLuaCall", &E::SetOverflowLuaCall)
        .Method("SetEnemyType", &E::SetEnemyType)
        .Method("BombGoldCoin", &E::BombGoldCoin)
        .Method("BombStar", &E::BombStar)
        .Method("BombParticle", &E::BombParticle)
        .Method("IsWarn", &E::IsWarn);
}

}  // namespace tovrin::bindings
