/*
 * Takes the engine's start, awake and pause callbacks and passes them on: Awake activates the
 * social SDK, Start hands over to the facade, and a pause is mirrored into the rewarded-video
 * manager's flag.
 */
#include "core/Main.h"

#include "core/AppFacade.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/SocialSdk.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin {

void Main::Awake() {
    auto& social = zindle::Engine::Current().Service<zindle::sdk::SocialSdk>();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Activation and the line with the application id wait in the callback until initialization
    // reports back; an SDK that is already initialized takes the short way above.
    social.Init([&social] {
        social.ActivateApp();
        zindle::Log::Line(
            "============================================================================::" +
            social.ApplicationId());
    });
}

void Main::Start() {
    AppFacade::Instance().StartUp();
}

void Main::OnApplicationPause(bool paused) {
    zindle::Log::Line(std::string("zindle-script: OnApplicationPause = ") +
                      (paused ? "True" : "False"));
    if (auto videos = RewardedVideoMgr::getInstance()) videos->isAdPlaying = paused;
}

}  // namespace tovrin
