// The spawner relay on the stage's enemy container, as scripts drive it.

#include "gameplay/EnemyControl.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterEnemyControl(ScriptHost& host) {
    using E = EnemyControl;
    host.Module(zindle::lua::kGlobalModule)
        .Class<E>("EnemyControl")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetIsFishs", &E::SetIsFishs)
        .Method("SetGenerateLuaCall", &E::SetGenerateLuaCall)
        .Method("SetShowCordonComp", &E::SetShowCordonComp)
        .Method("PlayBoom", &E::PlayBoom)
        .Property("BoomEffect", &E::BoomEffect)
        .Property("CordonComp", &E::CordonComp);
}

}  // namespace tovrin::bindings
