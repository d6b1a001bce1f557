// The projectile as scripts reach it.

#include "gameplay/Bullet.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// The attack value goes through SetAttack and GetAttack, while m_speed and tail are bound as plain
// fields, so a script's assignment takes effect without any native setter running.
void RegisterBullet(ScriptHost& host) {
    host.Module(zindle::lua::kGlobalModule)
        .Class<Bullet>("Bullet")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetAttack", &Bullet::SetAttack)
        .Method("GetAttack", &Bullet::GetAttack)
        .Method("SetTrail", &Bullet::SetTrail)
        .Property("m_speed", &Bullet::m_speed)
        .Property("tail", &Bullet::tail);
}

}  // namespace tovrin::bindings
