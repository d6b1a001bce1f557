#pragma once
// Module sdk: the platform SDK layers as engine services. Uses scene and base.
//
// The social SDK layer: initialisation and the app-activation event. The desktop build has no
// social network to talk to; initialisation completes on the next frame and activations are
// counted, so the game's calls behave as they would on a phone.

#include <functional>
#include <string>

namespace zindle {
class Engine;
}

namespace zindle::sdk {

class SocialSdk {
  public:
    /// `applicationId` comes from the deployment settings.
    SocialSdk(Engine& engine, std::string applicationId);
    ~SocialSdk();
    SocialSdk(const SocialSdk&) = delete;
    SocialSdk& operator=(const SocialSdk&) = delete;

    bool IsInitialized() const { return initialized_; }
    /// Starts initialisation; `onInitComplete` runs on the main thread in the next frame's input
    /// phase. A second call while one is pending replaces the callback.
    void Init(std::function<void()> onInitComplete);
    /// Sends the app-activation event.
    void ActivateApp();

    const std::string& ApplicationId() const { return applicationId_; }
    int ActivationCount() const { return activations_; }

  private:
    Engine& engine_;
    std::string applicationId_;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void()> pending_;
    std::uint64_t hook_ = 0;
};

}  // namespace zindle::sdk
