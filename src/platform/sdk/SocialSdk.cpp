/*
 * Defers the end of initialisation to the engine's input phase, through a hook that removes itself
 * when it runs.
 */
#include "platform/sdk/SocialSdk.h"

#include "platform/scene/Engine.h"

namespace zindle::sdk {

SocialSdk::SocialSdk(Engine& engine, std::string applicationId)
    : engine_(engine), applicationId_(std::move(applicationId)) {}

SocialSdk::~SocialSdk() {
    if (hook_ != 0) engine_.RemoveHook(hook_);
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    pending_ = std::move(onInitComplete);
    if (hook_ != 0) return;
    hook_ = engine_.AddHook(FramePhase::Input, [this] {
        engine_.RemoveHook(hook_);
        hook_ = 0;
        initialized_ = true;
        // Taken out and cleared before the call, so a callback that calls Init again does not have
        // its new callback wiped.
        auto callback = std::move(pending_);
        pending_ = nullptr;
        if (callback) callback();
    });
}

void SocialSdk::ActivateApp() {
    ++activations_;
}

}  // namespace zindle::sdk
