#pragma once
// Receives the ad SDK's events while enabled and forwards the rewarded-video ones to the
// manager on its scene object.

#include "platform/scene/Behaviour.h"
#include "platform/sdk/AdSdk.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin {

class AdEventListener : public zindle::Behaviour, public zindle::sdk::AdSdkListener {
  public:
    std::string TypeName() const override { return "AdEventListener"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

    zindle::Handle<RewardedVideoMgr> RVMgr;
    /// The manager the listener found, published for RewardedVideoMgr::getInstance().
    static zindle::Handle<RewardedVideoMgr> RVMgrInstance;

    void OnRewardedVideoLoaded(const std::string& unit) override;
    void OnRewardedVideoReceivedReward(const std::string& unit, const std::string& label,
                                       float amount) override;
    void OnRewardedVideoClosed(const std::string& unit) override;
    void OnRewardedVideoFailedToPlay(const std::string& unit, const std::string& error) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    zindle::sdk::AdSdk* subscribed_ = nullptr;
};

}  // namespace tovrin
