#pragma once
// The ad-mediation SDK layer: rewarded-video plug-ins, loads, shows, rewards, consent values and
// the SDK's events. Two implementations: DesktopAdSdk (a video that loads and plays on timers)
// and FakeAdSdk (tests send any event sequence).

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zindle::sdk {

/// One reward that the SDK offers for a loaded unit.
struct AdReward {
    std::string label;
    int amount = 0;
    bool operator==(const AdReward&) const = default;
};

enum class ConsentStatus { Unknown, Denied, PotentialWhitelist, Consented };

/// The consent values the SDK reports.
struct AdConsent {
    bool canCollectPersonalInfo = false;
    ConsentStatus status = ConsentStatus::Unknown;
    bool shouldShowConsentDialog = false;
    /// Unset while the SDK does not know whether the data-protection rules apply.
    std::optional<bool> isGdprApplicable;
};

/// What a rewarded-video load asks for besides the unit.
struct AdRequest {
    std::string keywords;
    std::string userDataKeywords;
    double latitude = 0;
    double longitude = 0;
    std::string customerId;
};

/// Receives the SDK's events, always on the main thread. Every event has an empty default.
class AdSdkListener {
  public:
    virtual ~AdSdkListener() = default;
    virtual void OnAdLoaded(const std::string& /*unit*/) {}
    virtual void OnAdFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnInterstitialLoaded(const std::string& /*unit*/) {}
    virtual void OnInterstitialFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnInterstitialDismissed(const std::string& /*unit*/) {}
    virtual void OnRewardedVideoLoaded(const std::string& /*unit*/) {}
    virtual void OnRewardedVideoFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnRewardedVideoFailedToPlay(const std::string& /*unit*/,
                                             const std::string& /*error*/) {}
    virtual void OnRewardedVideoReceivedReward(const std::string& /*unit*/,
                                               const std::string& /*label*/, float /*amount*/) {}
    virtual void OnRewardedVideoClosed(const std::string& /*unit*/) {}
    virtual void OnImpressionTracked(const std::string& /*unit*/) {}
};

/// An engine service (Engine::Service<AdSdk>()). Main thread only.
class AdSdk {
  public:
    /// `adUnitId` is the unit configured on the SDK object, used by loads and readiness tests.
    explicit AdSdk(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~AdSdk() = default;
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    const std::string& AdUnitId() const { return adUnitId_; }

    virtual void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) = 0;
    virtual void RequestRewardedVideo(const std::string& unit, const AdRequest& request) = 0;
    /// Shows the loaded video of `unit`; `customData` is empty for none.
    virtual void ShowRewardedVideo(const std::string& unit, const std::string& customData) = 0;
    virtual bool HasRewardedVideo(const std::string& unit) const = 0;
    virtual std::vector<AdReward> GetAvailableRewards(const std::string& unit) const = 0;
    virtual AdConsent Consent() const { return {}; }

    /// The listener receives events until removed; it must be removed before it dies. Adding one
    /// twice has no further effect.
    void AddListener(AdSdkListener& listener);
    void RemoveListener(AdSdkListener& listener);
    std::size_t ListenerCount() const { return listeners_.size(); }

  protected:
    /// Calls `event` on every listener; listeners added or removed meanwhile count from the next
    /// event on.
    template <class F>
    void Raise(F event) {
        const auto listeners = listeners_;
        for (AdSdkListener* listener : listeners) {
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                event(*listener);
        }
    }

  private:
    std::string adUnitId_;
    std::vector<AdSdkListener*> listeners_;
};

}  // namespace zindle::sdk
