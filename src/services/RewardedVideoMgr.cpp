/*
 * Drives a rewarded video from load request to result. Load events set a flag per ad unit, a show
 * is granted only when the SDK unit's flag is set, and a dismissal clears the flag and asks for
 * the next video. While a show runs, `showing_` turns further ones away, and `StateUpdate(false)`
 * is what ends it. The result function waits in `rewardedCallback` until `ExcAdLuaCallback` hands
 * it the outcome. `Awake` must run before `Start`, which passes the unit list to the SDK.
 */
#include "services/RewardedVideoMgr.h"

#include "core/LocalTimestamp.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/Input.h"
#include "services/AdEventListener.h"

namespace tovrin {

using zindle::Log;

zindle::Handle<RewardedVideoMgr> RewardedVideoMgr::instance;
std::string RewardedVideoMgr::REWARDED_INSTANCE_ID = "0";
std::string RewardedVideoMgr::INTERSTITIAL_INSTANCE_ID = "0";

namespace {

// The location hint and customer id that every load request carries.
constexpr double kLatitude = 37.7833;
constexpr double kLongitude = 122.4167;
constexpr const char* kCustomerId = "customer101";
constexpr const char* kSdkName = "zindle-ads";

}  // namespace

// An empty result is not final: the listener is asked again on the next call, and a manager once
// found is kept in `instance`.
zindle::Handle<RewardedVideoMgr> RewardedVideoMgr::getInstance() {
    if (!instance) instance = AdEventListener::RVMgrInstance;
    return instance;
}

bool RewardedVideoMgr::AdPlaying() {
    // Peeked, not locked: every fish and spawner asks once per physics step.
    const RewardedVideoMgr* manager = instance.Peek();
    if (manager == nullptr) manager = getInstance().Peek();
    return manager != nullptr && manager->isAdPlaying;
}

std::int32_t RewardedVideoMgr::ConvertDateTimeInt(std::chrono::system_clock::time_point time) {
    return LocalTimestamp::Of(time);
}

zindle::sdk::AdSdk* RewardedVideoMgr::Sdk() {
    auto& engine = zindle::Engine::Current();
    if (!engine.HasService<zindle::sdk::AdSdk>()) {
        Log::Error("RewardedVideoMgr: no ad SDK is installed");
        return nullptr;
    }
    return &engine.Service<zindle::sdk::AdSdk>();
}

void RewardedVideoMgr::Awake() {
    instance = zindle::Handle<RewardedVideoMgr>::FromRaw(this);
    // The service is tested directly because `Sdk()` would log an error when no SDK is installed.
    if (_rewardedVideoAdUnits.empty() && zindle::Engine::Current().HasService<zindle::sdk::AdSdk>())
        _rewardedVideoAdUnits.push_back(Sdk()->AdUnitId());
    for (const auto& unit : _rewardedVideoAdUnits) _adUnitToLoadedMappings[unit] = false;
}

void RewardedVideoMgr::Start() {
    if (auto* sdk = Sdk()) sdk->LoadRewardedVideoPluginsForAdUnits(_rewardedVideoAdUnits);
}

void RewardedVideoMgr::Update() {
    adTimer += static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
    if (adTimer >= kRequestPeriod) {
        // Sent whether or not a video is already loaded. The timer then restarts from zero, so
        // overshoot is dropped: 119.99 s plus a 0.02 s frame gives 120.01, and the next period
        // counts from 0, not 0.01.
        RequestRewardedVideo();
        adTimer = 0;
    }
}

void RewardedVideoMgr::SetLuaCallback(zindle::lua::ScriptFunction callback) {
    stateCallback = std::move(callback);
}

// While the state function runs, `isAdPlaying` still has its old value, so scripts must rely on
// the argument. `showing_` is cleared before that call.
void RewardedVideoMgr::StateUpdate(bool isPlaying) {
    if (!isPlaying) showing_ = false;
    if (stateCallback) stateCallback.Call(isPlaying);
    isAdPlaying = isPlaying;
}

void RewardedVideoMgr::Refuse(zindle::lua::ScriptFunction& callback) {
    if (!callback) return;
    // The call comes before the release, and the reference parameter makes the release act on the
    // caller's own function object.
    callback.Call(false);
    callback.Release();
}

void RewardedVideoMgr::ShowRewardedVideo(zindle::lua::ScriptFunction callback) {
    if (showing_) {
        // The SDK would fail to play it and end the playing state under the video on screen.
        Log::Line("RewardedVideoMgr: a video is playing; the show is refused");
        Refuse(callback);
        return;
    }
    // Reset only after the check above, so a refused request cannot wipe the reward of the video
    // on screen.
    IsAdRewarded = false;
    if (IsCanLookRewardedVideo()) {
        if (!_rewardedVideoAdUnits.empty()) {
            if (auto* sdk = Sdk()) {
                const bool noCustomData = _rvCustomData == kNoCustomData;
                sdk->ShowRewardedVideo(_rewardedVideoAdUnits.front(),
                                       noCustomData ? std::string() : _rvCustomData);
            }
        }
        rewardedCallback = std::move(callback);
        // The video takes the screen: a finger held now would never see its release, and the
        // operated cannon would keep firing under the advert.
        auto& engine = zindle::Engine::Current();
        if (engine.HasService<zindle::Input>()) zindle::Input::Of(engine).CancelAllPointers();
        // Set before the state function is told, so a show requested from inside that function is
        // refused.
        showing_ = true;
        StateUpdate(true);
        return;
    }
    // With no video ready, the scripts get the result first and the state second; without a result
    // function neither is told.
    if (callback) {
        Refuse(callback);
        StateUpdate(false);
    }
}

void RewardedVideoMgr::RequestRewardedVideo() {
    auto* sdk = Sdk();
    if (sdk == nullptr) return;
    zindle::sdk::AdRequest request;
    request.keywords = std::string("rewarded, video, ") + kSdkName;
    request.latitude = kLatitude;
    request.longitude = kLongitude;
    request.customerId = kCustomerId;
    sdk->RequestRewardedVideo(sdk->AdUnitId(), request);
}

bool RewardedVideoMgr::IsLoaded(const std::string& adUnitId) const {
    auto found = _adUnitToLoadedMappings.find(adUnitId);
    return found != _adUnitToLoadedMappings.end() && found->second;
}

bool RewardedVideoMgr::IsCanLookRewardedVideo() {
    auto* sdk = Sdk();
    const bool loaded = sdk != nullptr && IsLoaded(sdk->AdUnitId());
    Log::Line(loaded ? "True" : "False");
    // Each failed check sends another load request, and the answer remains false until `AdLoaded`
    // has set the flag.
    if (!loaded) RequestRewardedVideo();
    return loaded;
}

void RewardedVideoMgr::ExcAdLuaCallback(bool isSuccess) {
    if (!rewardedCallback) return;
    // Forgotten, not released: the scripts may still hold the function.
    auto callback = std::exchange(rewardedCallback, {});
    isVideoPlayEnded = false;
    callback.Call(isSuccess);
}

void RewardedVideoMgr::AdLoaded(const std::string& adUnitId) {
    // A unit missing from the table is added here, so units outside the configured list are
    // tracked too.
    _adUnitToLoadedMappings[adUnitId] = true;
}

void RewardedVideoMgr::AdDismissed(const std::string& adUnitId) {
    _adUnitToLoadedMappings[adUnitId] = false;
    RequestRewardedVideo();
}

void RewardedVideoMgr::LoadAvailableRewards(
    const std::string& adUnitId, const std::optional<std::vector<zindle::sdk::AdReward>>& rewards) {
    // Old rewards go first: without a list the unit ends up with no entry, while an empty list
    // leaves an empty entry.
    _adUnitToRewardsMapping.erase(adUnitId);
    if (!rewards) return;
    _adUnitToRewardsMapping[adUnitId] = *rewards;
    Log::Line("add Reward:" + adUnitId);
}

void RewardedVideoMgr::SdkInitialized() {
    auto* sdk = Sdk();
    if (sdk == nullptr) return;
    const auto consent = sdk->Consent();
    _canCollectPersonalInfo = consent.canCollectPersonalInfo;
    _currentConsentStatus = consent.status;
    _shouldShowConsentDialog = consent.shouldShowConsentDialog;
    _isGdprApplicable = consent.isGdprApplicable;
}

void RewardedVideoMgr::ConsentStatusChanged(zindle::sdk::ConsentStatus,
                                            zindle::sdk::ConsentStatus newStatus,
                                            bool canCollectPersonalInfo) {
    _currentConsentStatus = newStatus;
    _canCollectPersonalInfo = canCollectPersonalInfo;
    // The event does not carry the dialog flag, so it is read from the SDK; without one the
    // previous value stays.
    if (auto* sdk = Sdk()) _shouldShowConsentDialog = sdk->Consent().shouldShowConsentDialog;
}

void RewardedVideoMgr::ConsentDialogFailed(const std::string& message) {
    Log::Line("Reward Video ConsentDialogFailed: " + message);
}

void RewardedVideoMgr::ConsentDialogDismissed(const std::string& message) {
    Log::Line("Reward Video ConsentDialogDismissed: " + message);
}

}  // namespace tovrin
