// The fish as scripts send it on its route.

#include "gameplay/Fish.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// The quoted names are what scripts look up, so they have to stay as spelled, SetSollisionSize
// included, even if the C++ member behind one is renamed.
void RegisterFish(ScriptHost& host) {
    using F = Fish;
    // Base<zindle::Behaviour>() lets scripts use the members of Behaviour on a Fish too; that
    // class is bound separately, by RegisterSceneObjects in the engine module.
    host.Module(zindle::lua::kGlobalModule)
        .Class<F>("Fish")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetRoute", &F::SetRoute)
        .Method("SetSpeed", &F::SetSpeed)
        .Method("SetBlood", &F::SetBlood)
        .Method("SetSollisionSize", &F::SetSollisionSize)
        .Method("SetBeAttackedLuaCall", &F::SetBeAttackedLuaCall)
        .Method("SetOverflowLuaCall", &F::SetOverflowLuaCall)
        .Method("BombGoldCoin", &F::BombGoldCoin)
        .Method("BombParticle", &F::BombParticle)
        .Method("UpdateSwimmingState", &F::UpdateSwimmingState)
        .Property("speed", &F::speed)
        .Property("IsVibrate", &F::IsVibrate)
        .Property("goShadow", &F::goShadow)
        .Property("IsFishs", &F::IsFishs)
        .Property("IsSpecialFish", &F::IsSpecialFish)
        .Property("IsBigFish", &F::IsBigFish);
}

}  // namespace tovrin::bindings
