#pragma once
// The rewarded-video manager: keeps a video of the ad SDK loaded, shows it when the scripts ask,
// hands the outcome to the scripts' result function and tells the scripts and the gameplay
// whether a video plays (the advert-playing flag), so that play stands still meanwhile.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdk/AdSdk.h"

namespace tovrin {

class RewardedVideoMgr : public zindle::Behaviour {
  public:
    /// The manager, or empty before one is known; when empty, it is first taken from the
    /// listener's published manager.
    static zindle::Handle<RewardedVideoMgr> getInstance();
    /// Whether the manager (as getInstance finds it) shows a video now; false without one.
    static bool AdPlaying();

    std::string TypeName() const override { return "RewardedVideoMgr"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

    /// Stores the state function (told true when a video starts, false when it ends).
    void SetLuaCallback(zindle::lua::ScriptFunction callback);
    /// Tells the state function, then sets isAdPlaying; false also ends the show in progress.
    void StateUpdate(bool isPlaying);
    /// Shows a ready video, or tells `callback` false at once and releases it. While a show is
    /// in progress (until its video closes or fails to play) another one is refused that way,
    /// and the show in progress keeps its result function, its reward and the playing state.
    void ShowRewardedVideo(zindle::lua::ScriptFunction callback);
    void RequestRewardedVideo();
    /// Whether the SDK unit's video is loaded; asks for one when it is not.
    bool IsCanLookRewardedVideo();
    void ExcAdLuaCallback(bool isSuccess);
    void AdLoaded(const std::string& adUnitId);
    void AdDismissed(const std::string& adUnitId);
    void LoadAvailableRewards(const std::string& adUnitId,
                              const std::optional<std::vector<zindle::sdk::AdReward>>& rewards);
    std::string GetAdvertiserId() const { return ""; }
    static std::int32_t ConvertDateTimeInt(std::chrono::system_clock::time_point time);

    // Consent bookkeeping; only scripts call these.
    void SdkInitialized();
    void ConsentStatusChanged(zindle::sdk::ConsentStatus oldStatus,
                              zindle::sdk::ConsentStatus newStatus, bool canCollectPersonalInfo);
    void ConsentDialogLoaded(bool value) { _consentDialogLoaded = value; }
    void ConsentDialogFailed(const std::string& message);
    void ConsentDialogDismissed(const std::string& message);

    /// The loaded flag of a unit; a unit not in the table is not loaded.
    bool IsLoaded(const std::string& adUnitId) const;

    static zindle::Handle<RewardedVideoMgr> instance;
    static std::string REWARDED_INSTANCE_ID;
    static std::string INTERSTITIAL_INSTANCE_ID;

    /// The rewarded units; filled with the SDK's configured unit when left empty.
    std::vector<std::string> _rewardedVideoAdUnits;
    std::map<std::string, bool> _adUnitToLoadedMappings;
    std::map<std::string, std::vector<zindle::sdk::AdReward>> _adUnitToRewardsMapping;
    zindle::lua::ScriptFunction rewardedCallback;
    zindle::lua::ScriptFunction stateCallback;
    /// A video is on screen, or the application is paused.
    bool isAdPlaying = false;
    bool IsAdRewarded = false;
    bool isVideoPlayEnded = true;
    bool isApplicationPauseing = false;
    float adTimer = 0;
    std::string _rvCustomData = kNoCustomData;
    bool _canCollectPersonalInfo = false;
    zindle::sdk::ConsentStatus _currentConsentStatus = zindle::sdk::ConsentStatus::Unknown;
    bool _shouldShowConsentDialog = false;
    std::optional<bool> _isGdprApplicable = false;
    bool _consentDialogLoaded = false;

    /// The default custom-data text, which means no custom data.
    static constexpr const char* kNoCustomData = "Optional custom data";
    /// Seconds between the periodic load requests.
    static constexpr float kRequestPeriod = 120;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    /// The engine's ad SDK, or nullptr (logged) when none is installed.
    static zindle::sdk::AdSdk* Sdk();
    /// Tells `callback` (when present) false and releases it.
    static void Refuse(zindle::lua::ScriptFunction& callback);

    /// A show started and its video has not ended yet.
    bool showing_ = false;
};

}  // namespace tovrin
