#pragma once
// The ad SDK of the desktop player. There is no ad network: a requested video "loads" after a
// configured delay and "plays" for a configured time, then grants its reward and closes. When a
// render system is installed the video is a full-screen overlay with a countdown and a close box;
// a tap on the box closes the video early, without the reward. Time runs unscaled, so a game
// that stops its clock meanwhile does not stop the video.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/base/Rect.h"
#include "platform/sdk/AdSdk.h"

namespace zindle {
class Engine;
}

namespace zindle::sdk {

class DesktopAdSdk : public AdSdk {
  public:
    struct Options {
        /// Seconds from a load request to the loaded event.
        double loadSeconds = 1;
        /// Seconds a video plays before its reward.
        double playSeconds = 5;
        AdReward reward{"coins", 1};
    };

    DesktopAdSdk(Engine& engine, std::string adUnitId, Options options);
    ~DesktopAdSdk() override;

    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) override;
    void RequestRewardedVideo(const std::string& unit, const AdRequest& request) override;
    void ShowRewardedVideo(const std::string& unit, const std::string& customData) override;
    bool HasRewardedVideo(const std::string& unit) const override;
    std::vector<AdReward> GetAvailableRewards(const std::string& unit) const override;

    /// Closes the playing video before its end: the closed event follows with no reward.
    void CloseVideo();
    bool IsPlaying() const { return playing_.has_value(); }
    /// Seconds left of the playing video; 0 when none plays.
    double RemainingSeconds() const { return playing_ ? playing_->remaining : 0; }
    /// The close box in screen pixels (top-right corner) for a screen `width` pixels wide.
    static Rect CloseBox(int width);

  private:
    struct Playing {
        std::string unit;
        double remaining = 0;
        bool closeEarly = false;
    };
    class Overlay;
    void Tick();
    void HandleCloseTap();

    Engine& engine_;
    Options options_;
    std::map<std::string, double> loading_;
    std::map<std::string, bool> loaded_;
    std::optional<Playing> playing_;
    /// Events decided inside a call, sent from the next frame so callers never see them nested.
    std::vector<std::function<void()>> deferred_;
    std::unique_ptr<Overlay> overlay_;
    std::uint64_t hook_ = 0;
};

}  // namespace zindle::sdk
