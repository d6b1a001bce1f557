/*
 * Stands in for the ad SDK in tests by keeping calls and events apart: load requests and shows are
 * only appended to public lists, and no event goes out until the test calls a Send method. The set
 * of loaded units links the two sides, since a loaded event adds a unit, a closed event removes
 * it, and HasRewardedVideo answers from it. Rewards and consent are plain values that a test sets
 * beforehand.
 */
#pragma once
// An ad SDK for tests: it records what it is asked and sends whatever events the test asks for,
// failures included, at once on the calling (main) thread.

#include <set>

#include "platform/sdk/AdSdk.h"

namespace zindle::sdk {

class FakeAdSdk : public AdSdk {
  public:
    explicit FakeAdSdk(std::string adUnitId) : AdSdk(std::move(adUnitId)) {}

    struct LoadRequest {
        std::string unit;
        AdRequest request;
    };
    struct Show {
        std::string unit;
        std::string customData;
    };

    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) override {
        pluginUnits.push_back(units);
    }
    void RequestRewardedVideo(const std::string& unit, const AdRequest& request) override {
        loadRequests.push_back({unit, request});
    }
    void ShowRewardedVideo(const std::string& unit, const std::string& customData) override {
        // Recorded whether or not the unit is loaded, and the video is not used up here; the
        // closed event does that.
        shows.push_back({unit, customData});
    }
    bool HasRewardedVideo(const std::string& unit) const override { return loaded_.contains(unit); }
    std::vector<AdReward> GetAvailableRewards(const std::string& unit) const override {
        auto found = rewards.find(unit);
        // A unit the test gave no rewards yields an empty list rather than an error.
        return found == rewards.end() ? std::vector<AdReward>{} : found->second;
    }
    AdConsent Consent() const override { return consent; }

    // Events, sent at once.
    void SendRewardedVideoLoaded(const std::string& unit) {
        // Marked before the event goes out, so a listener that asks HasRewardedVideo from its
        // handler already gets true.
        loaded_.insert(unit);
        Raise([&](AdSdkListener& l) { l.OnRewardedVideoLoaded(unit); });
    }
    void SendRewardedVideoFailed(const std::string& unit, const std::string& error) {
        // The loaded set stays as it was, so a unit loaded earlier still reports a video.
        Raise([&](AdSdkListener& l) { l.OnRewardedVideoFailed(unit, error); });
    }
    void SendRewardedVideoFailedToPlay(const std::string& unit, const std::string& error) {
        Raise([&](AdSdkListener& l) { l.OnRewardedVideoFailedToPlay(unit, error); });
    }
    void SendRewardedVideoReceivedReward(const std::string& unit, const std::string& label,
                                         float amount) {
        Raise([&](AdSdkListener& l) { l.OnRewardedVideoReceivedReward(unit, label, amount); });
    }
    void SendRewardedVideoClosed(const std::string& unit) {
        loaded_.erase(unit);
        Raise([&](AdSdkListener& l) { l.OnRewardedVideoClosed(unit); });
    }
    void SendAdLoaded(const std::string& unit) {
        Raise([&](AdSdkListener& l) { l.OnAdLoaded(unit); });
    }
    void SendImpressionTracked(const std::string& unit) {
        Raise([&](AdSdkListener& l) { l.OnImpressionTracked(unit); });
    }

    std::vector<std::vector<std::string>> pluginUnits;
    std::vector<LoadRequest> loadRequests;
    std::vector<Show> shows;
    std::map<std::string, std::vector<AdReward>> rewards;
    AdConsent consent;

  private:
    std::set<std::string> loaded_;
};

}  // namespace zindle::sdk
