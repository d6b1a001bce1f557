/*
 * Forwards rewarded-video events from the ad SDK to a RewardedVideoMgr. Awake finds the manager
 * and publishes it in a static handle, or destroys the component if there is none; OnEnable and
 * OnDisable then bracket the time in which events arrive. The reward event only sets a flag, which
 * the closed event later passes to the script callback.
 */
#include "services/AdEventListener.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace tovrin {

zindle::Handle<RewardedVideoMgr> AdEventListener::RVMgrInstance;

void AdEventListener::Awake() {
    if (!RVMgr) RVMgr = GetComponent<RewardedVideoMgr>();
    RVMgrInstance = RVMgr;
    if (!RVMgr) {
        zindle::Log::Error("AdEventListener: the reference RVMgr (a RewardedVideoMgr) is missing");
        zindle::Destroy(*this);
    }
}

void AdEventListener::OnEnable() {
    auto& engine = zindle::Engine::Current();
    if (!RVMgr || !engine.HasService<zindle::sdk::AdSdk>()) return;
    subscribed_ = &engine.Service<zindle::sdk::AdSdk>();
    subscribed_->AddListener(*this);
}

void AdEventListener::OnDisable() {
    // The engine or its SDK service may already be gone at this point, so the stored pointer is
    // used only while both exist.
    if (subscribed_ != nullptr && zindle::Engine::HasCurrent() &&
        zindle::Engine::Current().HasService<zindle::sdk::AdSdk>()) {
        subscribed_->RemoveListener(*this);
    }
    subscribed_ = nullptr;
}

void AdEventListener::OnRewardedVideoLoaded(const std::string& unit) {
    if (!RVMgr) return;
    const auto rewards = subscribed_->GetAvailableRewards(unit);
    RVMgr->AdLoaded(unit);
    RVMgr->LoadAvailableRewards(unit, rewards);
}

void AdEventListener::OnRewardedVideoReceivedReward(const std::string&, const std::string&, float) {
    if (RVMgr) RVMgr->IsAdRewarded = true;
}

void AdEventListener::OnRewardedVideoClosed(const std::string& unit) {
    if (!RVMgr) return;
    RVMgr->AdDismissed(unit);
    RVMgr->ExcAdLuaCallback(RVMgr->IsAdRewarded);
    RVMgr->StateUpdate(false);
}

void AdEventListener::OnRewardedVideoFailedToPlay(const std::string&, const std::string&) {
    if (RVMgr) RVMgr->StateUpdate(false);
}

}  // namespace tovrin
