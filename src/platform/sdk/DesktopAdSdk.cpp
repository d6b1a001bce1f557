/*
 * Simulates a rewarded-video SDK with timers that advance in one per-frame hook. A request starts
 * a countdown in loading_, Tick marks the unit in loaded_ when it ends, and showing the video uses
 * that mark up and fills playing_ until time runs out or the video is closed. Listener events are
 * raised from Tick alone, so a request or show call returns before its outcome is reported. If
 * there is a render system, an overlay is drawn during playback.
 */
#include "platform/sdk/DesktopAdSdk.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace zindle::sdk {

// Draws the playback screen in list order, backdrop first. Text sizes follow the width: at 540
// pixels the scale is 0.5 and the title's 64 becomes 32.
class DesktopAdSdk::Overlay : public IDrawListProvider {
  public:
    explicit Overlay(const DesktopAdSdk& sdk) : sdk_(sdk) {}
    void AppendTo(DrawList& list) override {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // Sizes are laid out for a screen 1080 pixels wide.
        const float scale = w / 1080.0f;
        list.AddQuad(Rect{0, 0, w, h}, Rgba8{12, 16, 28, 240});
        DrawText title;
        title.text = "Rewarded video";
        title.rect = Rect{0, h * 0.35f, w, 80 * scale};
        title.fontSize = static_cast<int>(64 * scale);
        title.alignment = TextAlignment::MiddleCenter;
        list.AddText(title);
        DrawText countdown = title;
        // Rounded up, so 0.2 seconds left still reads 1.
        countdown.text = std::to_string(static_cast<int>(std::ceil(sdk_.RemainingSeconds())));
        countdown.rect = Rect{0, h * 0.45f, w, 200 * scale};
        countdown.fontSize = static_cast<int>(160 * scale);
        list.AddText(countdown);
        // The same box is used by HandleCloseTap, which keeps the drawn button and the tap area
        // identical.
        const Rect box = CloseBox(width);
        list.AddQuad(box, Rgba8{70, 70, 80, 255});
        DrawText close = title;
        close.text = "X";
        close.rect = box;
        close.fontSize = static_cast<int>(box.height * 0.6f);
        list.AddText(close);
    }
    /// The screen size, read when a video starts.
    int width = 1080;
    int height = 1920;

  private:
    const DesktopAdSdk& sdk_;
};

DesktopAdSdk::DesktopAdSdk(Engine& engine, std::string adUnitId, Options options)
    : AdSdk(std::move(adUnitId)), engine_(engine), options_(std::move(options)) {
    hook_ = engine_.AddFrameSystem([this] { Tick(); });
}

DesktopAdSdk::~DesktopAdSdk() {
    // The hook captures this, so it must be removed before the object is gone.
    engine_.RemoveHook(hook_);
    // The render system may already be gone when the engine's services are torn down.
    if (overlay_ && engine_.HasService<RenderSystem>())
        engine_.Service<RenderSystem>().RemoveProvider(*overlay_);
}

// A square a tenth of the width, inset by a quarter of its size: for 1080 it is 108 wide at x 945,
// y 27, leaving 27 to the right edge.
Rect DesktopAdSdk::CloseBox(int width) {
    const float size = static_cast<float>(width) * 0.1f;
    return Rect{static_cast<float>(width) - size * 1.25f, size * 0.25f, size, size};
}

void DesktopAdSdk::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) {
    // try_emplace leaves known units alone, so a repeated call does not discard a loaded video.
    for (const auto& unit : units) loaded_.try_emplace(unit, false);
}

void DesktopAdSdk::RequestRewardedVideo(const std::string& unit, const AdRequest&) {
    // A repeated request neither restarts the countdown nor raises a second event. The lookup also
    // adds an unknown unit as not loaded, so registering it beforehand is not required.
    if (loaded_[unit] || loading_.contains(unit)) return;
    loading_[unit] = options_.loadSeconds;
}

bool DesktopAdSdk::HasRewardedVideo(const std::string& unit) const {
    auto found = loaded_.find(unit);
    return found != loaded_.end() && found->second;
}

std::vector<AdReward> DesktopAdSdk::GetAvailableRewards(const std::string& unit) const {
    if (!HasRewardedVideo(unit)) return {};
    return {options_.reward};
}

void DesktopAdSdk::ShowRewardedVideo(const std::string& unit, const std::string&) {
    if (playing_ || !HasRewardedVideo(unit)) {
        const std::string error = playing_ ? "a video is already playing" : "no video is loaded";
        // Captures copies, because the event runs in a later Tick, after the arguments are gone.
        deferred_.push_back([this, unit, error] {
            Raise([&](AdSdkListener& l) { l.OnRewardedVideoFailedToPlay(unit, error); });
        });
        return;
    }
    // The video is used up as soon as it starts; the unit needs a new request even if playback is
    // closed early.
    loaded_[unit] = false;
    playing_ = Playing{unit, options_.playSeconds};
    if (engine_.HasService<RenderSystem>()) {
        auto& render = engine_.Service<RenderSystem>();
        // The overlay is created once and reused, while its size is read again for each video.
        if (!overlay_) overlay_ = std::make_unique<Overlay>(*this);
        overlay_->width = render.GetRenderer().width();
        overlay_->height = render.GetRenderer().height();
        // Above every canvas of the game.
        render.AddProvider(*overlay_, 1 << 20);
    }
}

void DesktopAdSdk::CloseVideo() {
    // Only sets a mark; Tick ends the video, so the closing steps and events stay in one place.
    if (playing_) playing_->closeEarly = true;
}

void DesktopAdSdk::HandleCloseTap() {
    if (!overlay_ || !engine_.HasService<RenderSystem>()) return;
    const InputEvents& input = engine_.Service<RenderSystem>().Input();
    if (!input.pointerReleased) return;
    if (CloseBox(overlay_->width).Contains(input.pointerPosition)) CloseVideo();
}

void DesktopAdSdk::Tick() {
    // The queue is emptied before its events run. A listener that triggers another failing show
    // then appends to the fresh queue, which waits for the next Tick, and this loop stays valid.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& event : deferred) event();

    const double dt = engine_.GetTime().unscaledDeltaTime();
    // Finished units are collected first, because a listener may request another video and so
    // change loading_ during the iteration.
    std::vector<std::string> ready;
    for (auto it = loading_.begin(); it != loading_.end();) {
        it->second -= dt;
        if (it->second <= 0) {
            ready.push_back(it->first);
            it = loading_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& unit : ready) {
        loaded_[unit] = true;
        Raise([&](AdSdkListener& l) { l.OnRewardedVideoLoaded(unit); });
    }

    if (!playing_) return;
    // Checked before the timer, so a tap in the very frame where time runs out still counts as
    // closing early.
    HandleCloseTap();
    playing_->remaining -= dt;
    if (!playing_->closeEarly && playing_->remaining > 0) return;
    // Playback state is copied and cleared before the events, so a listener can already show
    // another loaded video from its handler.
    const Playing ended = *playing_;
    playing_.reset();
    if (overlay_ && engine_.HasService<RenderSystem>())
        engine_.Service<RenderSystem>().RemoveProvider(*overlay_);
    // Only a video that played to its end earns the reward, which is raised before the closed
    // event; the closed event follows in both cases.
    if (!ended.closeEarly) {
        const AdReward reward = options_.reward;
        Raise([&](AdSdkListener& l) {
            l.OnRewardedVideoReceivedReward(ended.unit, reward.label,
                                            static_cast<float>(reward.amount));
        });
    }
    Raise([&](AdSdkListener& l) { l.OnRewardedVideoClosed(ended.unit); });
}

}  // namespace zindle::sdk
