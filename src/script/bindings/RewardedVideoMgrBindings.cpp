// RewardedVideoMgr: showing rewarded videos, their outcome, the advert-playing flag and the
// ad-SDK event receivers.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "script/bindings/ScriptDateTime.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin::bindings {

namespace {

using zindle::lua::ScriptValue;
using zindle::sdk::AdReward;
using zindle::sdk::ConsentStatus;

/// A reward list from the scripts: nil for none, otherwise an array of {label, amount} pairs.
std::optional<std::vector<AdReward>> RewardsOf(const ScriptValue& value) {
    // Nil and an empty array stay distinct: nil gives no list at all, while {} gives a list with
    // no entries.
    if (value.IsNil()) return std::nullopt;
    std::vector<AdReward> rewards;
    for (const auto& entry : value.AsArray()) {
        // Each entry is itself an array, and script index 1 is pair[0] here. {"gems", 5} becomes
        // label "gems" and amount 5; {"gems"} keeps the default amount, and {} keeps both
        // defaults.
        const auto pair = entry.AsArray();
        AdReward reward;
        if (!pair.empty()) reward.label = pair[0].AsString();
        // The script integer is narrowed to int, so amounts are expected to fit that range.
        if (pair.size() > 1) reward.amount = static_cast<int>(pair[1].AsInteger());
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

// Turns a script's plain number into a consent status. Casting an arbitrary int could yield a
// value with no enumerator, so anything outside 0 to Consented, such as -1, becomes Unknown. A
// status added after Consented would need this upper bound moved.
ConsentStatus ConsentOf(int value) {
    return value >= 0 && value <= static_cast<int>(ConsentStatus::Consented)
               ? static_cast<ConsentStatus>(value)
               : ConsentStatus::Unknown;
}

}  // namespace

void RegisterRewardedVideoMgr(ScriptHost& host) {
    using M = RewardedVideoMgr;
    // ConvertDateTimeInt is bound twice, once for a date-time table and once for Unix seconds. The
    // lambdas pick the ScriptTimestampOf overload, which a bare function name could not do.
    host.Module(zindle::lua::kGlobalModule)
        .Class<M>("RewardedVideoMgr")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .StaticMethod("getInstance", &M::getInstance)
        .Method("SetLuaCallback", &M::SetLuaCallback)
        .Method("StateUpdate", &M::StateUpdate)
        .StaticMethod("ConvertDateTimeInt",
                      [](const zindle::lua::ScriptTable& time) { return ScriptTimestampOf(time); })
        .StaticMethod("ConvertDateTimeInt",
                      [](std::int64_t seconds) { return ScriptTimestampOf(seconds); })
        .Method("ShowRewardedVideo", &M::ShowRewardedVideo)
        .Method("RequestRewardedVideo", &M::RequestRewardedVideo)
        .Method("GetAdvertiserId", &M::GetAdvertiserId)
        .Method("ExcAdLuaCallback", &M::ExcAdLuaCallback)
        .Method("IsCanLookRewardedVideo", &M::IsCanLookRewardedVideo)
        .Method("SdkInitialized", &M::SdkInitialized)
        .Method("ConsentStatusChanged",
                [](M& self, int oldStatus, int newStatus, bool canCollect) {
                    // Scripts pass both statuses as numbers, so each goes through ConsentOf before
                    // the native receiver sees it.
                    self.ConsentStatusChanged(ConsentOf(oldStatus), ConsentOf(newStatus),
                                              canCollect);
                })
        .Method("ConsentDialogLoaded", &M::ConsentDialogLoaded)
        .Method("ConsentDialogFailed", &M::ConsentDialogFailed)
        .Method("ConsentDialogDismissed", &M::ConsentDialogDismissed)
        .Method("AdLoaded", &M::AdLoaded)
        .Method("AdDismissed", &M::AdDismissed)
        .Method("LoadAvailableRewards",
                [](M& self, const std::string& unit, const ScriptValue& rewards) {
                    // The list is converted before the call, so a malformed entry fails in the
                    // conversion and the manager is not reached.
                    self.LoadAvailableRewards(unit, RewardsOf(rewards));
                })
        .StaticProperty("instance", &M::instance)
        .StaticProperty("REWARDED_INSTANCE_ID", &M::REWARDED_INSTANCE_ID)
        .StaticProperty("INTERSTITIAL_INSTANCE_ID", &M::INTERSTITIAL_INSTANCE_ID)
        .Property("isAdPlaying", &M::isAdPlaying)
        .Property("isApplicationPauseing", &M::isApplicationPauseing)
        .Property("IsAdRewarded", &M::IsAdRewarded);
}

}  // namespace tovrin::bindings
