// The rewarded-video manager: for now its class-wide accessor and the advert-playing flag.

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin::bindings {

void RegisterRewardedVideoMgr(ScriptHost& host) {
    host.Module(zindle::lua::kGlobalModule)
        .Class<RewardedVideoMgr>("RewardedVideoMgr")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .StaticMethod("getInstance", &RewardedVideoMgr::getInstance)
        .StaticProperty("instance", &RewardedVideoMgr::instance)
        .Property("isAdPlaying", &RewardedVideoMgr::isAdPlaying);
}

}  // namespace tovrin::bindings
