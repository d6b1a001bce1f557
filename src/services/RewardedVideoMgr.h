#pragma once
// The rewarded-video manager. It sits on a scene object of the start scene; for now it carries
// the advert-playing flag that the gameplay consults.

#include "platform/scene/Behaviour.h"

namespace tovrin {

class RewardedVideoMgr : public zindle::Behaviour {
  public:
    /// The manager of the scene, or empty before its creation step ran.
    static zindle::Handle<RewardedVideoMgr> getInstance() { return instance; }

    std::string TypeName() const override { return "RewardedVideoMgr"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

    /// A video is on screen, or the application is paused.
    bool isAdPlaying = false;

    static zindle::Handle<RewardedVideoMgr> instance;

  protected:
    void Awake() override { instance = zindle::Handle<RewardedVideoMgr>::FromRaw(this); }
};

}  // namespace tovrin
