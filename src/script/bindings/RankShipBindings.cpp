// The race ship as scripts set up and read the race.

#include "gameplay/RankShip.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Speed is reachable both as a property and through SetSpeed and GetSpeed, and FishNum both as a
// property and through GetFishNum. Lua names are case-sensitive, so initdata must stay in lower
// case.
void RegisterRankShip(ScriptHost& host) {
    using R = RankShip;
    host.Module(zindle::lua::kGlobalModule)
        .Class<R>("RankShip")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("initdata", &R::initdata)
        .Method("SetSpeed", &R::SetSpeed)
        .Method("GetSpeed", &R::GetSpeed)
        .Method("SetStates", &R::SetStates)
        .Method("GetFishNum", &R::GetFishNum)
        .Property("Speed", &R::Speed)
        .Property("IsNPC", &R::IsNPC)
        .Property("Tips", &R::Tips)
        .Property("TapSkeleton", &R::TapSkeleton)
        .Property("BG", &R::BG)
        .Property("FishNum", &R::FishNum);
}

}  // namespace tovrin::bindings
