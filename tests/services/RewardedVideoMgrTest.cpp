// The rewarded-video manager and its listener, driven by scripts and the fake ad SDK; and the
// desktop ad SDK's timers.

#include <gtest/gtest.h>

#include "platform/graphics/RenderSystem.h"
#include "platform/sdk/DesktopAdSdk.h"
#include "platform/sdk/FakeAdSdk.h"
#include "script/bindings/BindingFixture.h"
#include "services/AdEventListener.h"
#include "services/RewardedVideoMgr.h"
#include "support/ScreenPixels.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;
using zindle::sdk::AdSdk;
using zindle::sdk::FakeAdSdk;

using Texts = std::vector<std::string>;

// Follows rewarded videos from a script's request to the answer it gets back. In the main fixture
// a fake SDK records what the manager asks of it, and the tests raise the SDK's events by hand;
// AdEventListener passes them to RewardedVideoMgr, which calls the script functions. Those
// functions append to one script list, so its order shows the order of the calls. The later
// fixtures use the desktop SDK, where passing frames load, play and end the video instead. The
// order of events matters: loaded, show, reward, closed.
constexpr const char* kUnit = "0123456789abcdef0123456789abcdef";

class RewardedVideoMgrTest : public test::BindingFixture {
  protected:
    RewardedVideoMgrTest() {
        auto fake = std::make_unique<FakeAdSdk>(kUnit);
        // The raw pointer is taken before the engine receives ownership, since the unique_ptr is
        // empty after the move.
        sdk = fake.get();
        // The fake is installed before the components are added, so they meet it and not another
        // SDK.
        engine().SetService<AdSdk>(std::move(fake));
        auto object = SceneObject::Create("RewardedVideoMgr");
        manager = object->AddComponent<RewardedVideoMgr>();
        // The manager has to be on the object first: a listener that finds none logs an error and
        // removes itself.
        listener = object->AddComponent<AdEventListener>();
        // The scripts keep what they are told in `events`.
        Eval(
            "events = {} "
            "mgr = RewardedVideoMgr.getInstance() "
            "mgr:SetLuaCallback(function(playing) events[#events + 1] = 'state ' .. "
            "tostring(playing) end) "
            "function result(ok) events[#events + 1] = 'result ' .. tostring(ok) end "
            "function result2(ok) events[#events + 1] = 'result2 ' .. tostring(ok) end");
        engine().Frame(1.0 / 60);
    }

    // Turns the script list into strings, so a whole sequence can be compared in one check.
    std::vector<std::string> Events() {
        std::vector<std::string> texts;
        for (const auto& value : scripts.GetGlobal("events").AsArray())
            texts.push_back(value.AsString());
        return texts;
    }

    // Not owned; it stays valid as long as the engine keeps the service.
    FakeAdSdk* sdk = nullptr;
    zindle::Handle<RewardedVideoMgr> manager;
    zindle::Handle<AdEventListener> listener;
};

TEST_F(RewardedVideoMgrTest, AVideoWithItsRewardRunsTheWholeSequenceAndStopsPlayMeanwhile) {
    // The plug-ins were loaded for the configured unit at the first frame.
    ASSERT_EQ(sdk->pluginUnits, (std::vector<std::vector<std::string>>{{kUnit}}));
    // No loaded event has been sent yet, so there is nothing to watch.
    EXPECT_FALSE(Eval("return mgr:IsCanLookRewardedVideo()").AsBool());
    ASSERT_EQ(sdk->loadRequests.size(), 1u);
    const auto& request = sdk->loadRequests[0];
    EXPECT_EQ(request.unit, kUnit);
    EXPECT_EQ(request.request.customerId, "customer101");
    EXPECT_DOUBLE_EQ(request.request.latitude, 37.7833);
    EXPECT_DOUBLE_EQ(request.request.longitude, 122.4167);
    // rfind with position 0 tests the beginning alone, so whatever follows the prefix is left
    // open.
    EXPECT_EQ(request.request.keywords.rfind("rewarded, video, ", 0), 0u);

    // The rewards must be in the fake before the loaded event, because the manager has them in its
    // own mapping as soon as that event has been handled.
    sdk->rewards[kUnit] = {{"coins", 5}};
    sdk->SendRewardedVideoLoaded(kUnit);
    EXPECT_TRUE(log.Contains("add Reward:" + std::string(kUnit)));
    EXPECT_EQ(manager->_adUnitToRewardsMapping[kUnit], sdk->rewards[kUnit]);

    Eval("mgr:ShowRewardedVideo(result)");
    ASSERT_EQ(sdk->shows.size(), 1u);
    EXPECT_EQ(sdk->shows[0].unit, kUnit);
    EXPECT_EQ(sdk->shows[0].customData, "");
    // The script hears that play begins; its result function has to wait for the end of the video.
    EXPECT_EQ(Events(), (Texts{"state true"}));
    EXPECT_TRUE(manager->isAdPlaying);
    EXPECT_TRUE(Eval("return mgr.isAdPlaying").AsBool());

    sdk->SendImpressionTracked(kUnit);  // received and ignored
    // The reward is noted in IsAdRewarded, but the script is not told yet and the video still
    // counts as playing.
    sdk->SendRewardedVideoReceivedReward(kUnit, "coins", 5);
    EXPECT_TRUE(manager->IsAdRewarded);
    EXPECT_TRUE(manager->isAdPlaying);
    sdk->SendRewardedVideoClosed(kUnit);
    // Closing delivers the noted reward first and reports the end of play second, so the result
    // function runs before the script hears that the video is over.
    EXPECT_EQ(Events(), (Texts{"state true", "result true", "state false"}));
    EXPECT_FALSE(manager->isAdPlaying);
    // A video is used up by showing it, and its result function is dropped with it.
    EXPECT_FALSE(manager->IsLoaded(kUnit));
    EXPECT_FALSE(manager->rewardedCallback);
    // Closing asks for the next video at once.
    EXPECT_EQ(sdk->loadRequests.size(), 2u);
}

TEST_F(RewardedVideoMgrTest, OutcomesOfShowsThatDoNotEndWithAReward) {
    // One row per outcome: the steps to run, what the scripts should hear, and how many new load
    // requests the steps cause.
    struct Case {
        const char* name;
        std::function<void()> run;
        Texts expected;
        size_t loadRequests;
    };
    // The steps capture the fixture by reference and run in the loop below, not while the table is
    // built.
    const std::vector<Case> cases = {
        {"closed before the reward",
         [&] {
             sdk->SendRewardedVideoLoaded(kUnit);
             Eval("mgr:ShowRewardedVideo(result)");
             sdk->SendRewardedVideoClosed(kUnit);
         },
         {"state true", "result false", "state false"},
         1},
        {"no video, with a result function",
         [&] { Eval("mgr:ShowRewardedVideo(result)"); },
         {"result false", "state false"},
         1},
        {"no video, no result function", [&] { Eval("mgr:ShowRewardedVideo(nil)"); }, {}, 1},
        {"failed to load: nothing is told",
         [&] { sdk->SendRewardedVideoFailed(kUnit, "network"); },
         {},
         0},
        {"failed to play: the result function waits",
         [&] {
             // A failed play ends the playing state without calling the result function, and it
             // asks for no new video, whereas a normal close does.
             sdk->SendRewardedVideoLoaded(kUnit);
             Eval("mgr:ShowRewardedVideo(result)");
             sdk->SendRewardedVideoFailedToPlay(kUnit, "no fill");
         },
         {"state true", "state false"},
         0},
    };
    // The cases share one manager, so the script list, result function, loaded flag and recorded
    // requests are reset before each. The failed play must stay last, because the check after the
    // loop looks at the function it leaves behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Eval("events = {}");
        manager->rewardedCallback = {};
        manager->_adUnitToLoadedMappings[kUnit] = false;
        sdk->loadRequests.clear();
        c.run();
        EXPECT_EQ(Events(), c.expected);
        EXPECT_FALSE(manager->isAdPlaying);
        EXPECT_EQ(sdk->loadRequests.size(), c.loadRequests);
    }
    // The failed play left its function in place.
    EXPECT_TRUE(manager->rewardedCallback);
    EXPECT_EQ(Eval("return mgr:GetAdvertiserId()").AsString(), "");
}

TEST_F(RewardedVideoMgrTest, AShowWhileAVideoPlaysIsRefusedAndTheFirstKeepsItsReward) {
    sdk->SendRewardedVideoLoaded(kUnit);
    Eval("mgr:ShowRewardedVideo(result)");
    // The reward of the first video is already noted when the other callers arrive, so a refusal
    // that touched this state would show in the final result.
    sdk->SendRewardedVideoReceivedReward(kUnit, "coins", 1);
    // The second caller hears false at once, also when it hands over the first one's function.
    Eval("mgr:ShowRewardedVideo(result2) mgr:ShowRewardedVideo(result)");
    // The same function may hear false for the refused call and, after the close, true for the
    // video it was first given to.
    EXPECT_EQ(Events(), (Texts{"state true", "result2 false", "result false"}));
    // The refused calls do not reach the SDK.
    EXPECT_EQ(sdk->shows.size(), 1u);
    EXPECT_TRUE(manager->isAdPlaying);
    sdk->SendRewardedVideoClosed(kUnit);
    EXPECT_EQ(Events(),
              (Texts{"state true", "result2 false", "result false", "result true", "state false"}));
    EXPECT_FALSE(manager->isAdPlaying);

    // Once the video has ended, the next show goes ahead; so does one after a failed play.
    for (const bool failToPlay : {false, true}) {
        Eval("events = {}");
        sdk->SendRewardedVideoLoaded(kUnit);
        Eval("mgr:ShowRewardedVideo(result)");
        if (failToPlay) sdk->SendRewardedVideoFailedToPlay(kUnit, "no fill");
        // Checked between the failure and the close: a failed play has already ended the playing
        // state, while the normal round still has its video on screen.
        EXPECT_EQ(Events(),
                  failToPlay ? (Texts{"state true", "state false"}) : Texts{"state true"});
        if (!failToPlay) sdk->SendRewardedVideoClosed(kUnit);
    }
    // The first video plus one show in each of the two rounds.
    EXPECT_EQ(sdk->shows.size(), 3u);
}

TEST_F(RewardedVideoMgrTest, ALoadIsRequestedEvery120SecondsEvenWithAVideoLoaded) {
    sdk->SendRewardedVideoLoaded(kUnit);
    sdk->loadRequests.clear();
    // 1190 frames of 0.1 s are 119 s, just short of the interval.
    for (int i = 0; i < 119 * 10; ++i) engine().Frame(0.1);
    EXPECT_TRUE(sdk->loadRequests.empty());
    // Another 1.5 s leads to 120.5 s; the margin absorbs rounding in the summed steps, and a
    // second request would need another 120 s.
    for (int i = 0; i < 15; ++i) engine().Frame(0.1);
    EXPECT_EQ(sdk->loadRequests.size(), 1u);
}

TEST_F(RewardedVideoMgrTest, AListenerWithoutAManagerRemovesItselfAndADisabledOneHearsNothing) {
    auto lone = SceneObject::Create("Lone")->AddComponent<AdEventListener>();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "RVMgr"));
    // The error is logged as soon as the component is added, but the handle is checked after a
    // frame, once the removal has taken place.
    engine().Frame(1.0 / 60);
    EXPECT_FALSE(lone);
    // The one left is the fixture's own listener.
    EXPECT_EQ(sdk->ListenerCount(), 1u);

    // Disabling unregisters the listener from the SDK, so the loaded event that follows no longer
    // reaches the manager.
    listener->SetEnabled(false);
    EXPECT_EQ(sdk->ListenerCount(), 0u);
    sdk->SendRewardedVideoLoaded(kUnit);
    EXPECT_FALSE(manager->IsLoaded(kUnit));
}

// Installs no fake, so the manager works with the ad SDK that the host sets up.
class DesktopVideoTest : public test::BindingFixture {};

TEST_F(DesktopVideoTest, TheHostsDesktopVideoPlaysHeadlessAndItsRewardReachesTheScripts) {
    auto object = SceneObject::Create("RewardedVideoMgr");
    auto manager = object->AddComponent<RewardedVideoMgr>();
    object->AddComponent<AdEventListener>();
    Eval(
        "mgr = RewardedVideoMgr.getInstance() "
        "mgr:IsCanLookRewardedVideo()");
    for (int i = 0; i < 90; ++i) engine().Frame(1.0 / 60);  // the deployment's default load: 1 s
    Eval("mgr:ShowRewardedVideo(function(ok) rewarded = ok end)");
    EXPECT_TRUE(manager->isAdPlaying);
    engine().Frame(1.0 / 60);
    // A second show is refused; the video on screen plays on.
    Eval("mgr:ShowRewardedVideo(function(ok) second = ok end)");
    // Nil would mean that the function was not called. This check comes first so that the false
    // below is known to be an answer.
    EXPECT_FALSE(scripts.GetGlobal("second").IsNil());
    EXPECT_FALSE(scripts.GetGlobal("second").AsBool());
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(manager->isAdPlaying);
    // At most 360 frames, or 6 s, so a video that does not end fails the test instead of hanging
    // it.
    for (int i = 0; i < 60 * 6 && manager->isAdPlaying; ++i) engine().Frame(1.0 / 60);
    EXPECT_FALSE(manager->isAdPlaying);
    EXPECT_TRUE(scripts.GetGlobal("rewarded").AsBool());
}

// The desktop SDK on its own, with a listener that writes down what it hears.
class Recorder : public zindle::sdk::AdSdkListener {
  public:
    void OnRewardedVideoLoaded(const std::string& unit) override {
        heard.push_back("loaded " + unit);
    }
    // The amount is cut to a whole number for the text, so 7.0 is written as "reward gems 7".
    void OnRewardedVideoReceivedReward(const std::string&, const std::string& label,
                                       float amount) override {
        heard.push_back("reward " + label + " " + std::to_string(static_cast<int>(amount)));
    }
    void OnRewardedVideoClosed(const std::string&) override { heard.push_back("closed"); }
    void OnRewardedVideoFailedToPlay(const std::string&, const std::string&) override {
        heard.push_back("failed to play");
    }
    // Entries are in the order of the calls, so one comparison covers both content and sequence.
    std::vector<std::string> heard;
};

class DesktopAdSdkTest : public test::SystemFixture {};

TEST_F(DesktopAdSdkTest, AVideoLoadsAfterItsDelayAndPlaysToItsRewardOrClosesEarly) {
    // The settings are a load time of 2 s, a play time of 3 s and the reward.
    zindle::sdk::DesktopAdSdk ads(engine(), "u", {2.0, 3.0, {"gems", 7}});
    Recorder recorder;
    ads.AddListener(recorder);
    // Nothing has been requested yet, so this show fails, which explains the first entry in the
    // expected list.
    ads.ShowRewardedVideo("u", "");
    engine().Frame(0.1);
    ads.RequestRewardedVideo("u", {});
    // 1.5 s is short of the 2 s load time; the next 0.6 s makes 2.1 s and passes it.
    engine().Frame(1.5);
    EXPECT_FALSE(ads.HasRewardedVideo("u"));
    engine().Frame(0.6);
    EXPECT_TRUE(ads.HasRewardedVideo("u"));
    EXPECT_EQ(ads.GetAvailableRewards("u"), (std::vector<zindle::sdk::AdReward>{{"gems", 7}}));

    ads.ShowRewardedVideo("u", "");
    EXPECT_TRUE(ads.IsPlaying());
    // The game's clock may stand still; the video's does not.
    engine().GetTime().setTimeScale(0);
    // 2.9 of 3 s, still playing; the next 0.2 s goes past the end, which brings the reward and
    // then the close.
    engine().Frame(2.9);
    EXPECT_TRUE(ads.IsPlaying());
    engine().Frame(0.2);
    EXPECT_FALSE(ads.IsPlaying());
    EXPECT_EQ(recorder.heard, (Texts{"failed to play", "loaded u", "reward gems 7", "closed"}));

    recorder.heard.clear();
    // The time scale is still 0 here, so this second load shows that loading does not depend on
    // the game's clock either.
    ads.RequestRewardedVideo("u", {});
    engine().Frame(2.1);
    ads.ShowRewardedVideo("u", "");
    engine().Frame(1);
    // Closed after 1 of 3 s, so the listener hears the close but no reward.
    ads.CloseVideo();
    engine().Frame(0.1);
    EXPECT_EQ(recorder.heard, (Texts{"loaded u", "closed"}));
    // The SDK was given the recorder by reference, and the recorder, declared later, is destroyed
    // first; it is therefore taken off the list while both exist.
    ads.RemoveListener(recorder);
}

TEST_F(DesktopAdSdkTest, APlayingVideoCoversTheScreenWithItsCountdownAndLeavesItAfterwards) {
    auto& render =
        zindle::RenderSystem::Install(engine(), zindle::Renderer::CreateOffscreen(270, 480));
    // A load time of 0.1 s lets the single 0.2 s frame below finish the load, and the video then
    // plays for 3 s.
    zindle::sdk::DesktopAdSdk ads(engine(), "u", {0.1, 3.0, {"gems", 1}});
    ads.RequestRewardedVideo("u", {});
    engine().Frame(0.2);
    ads.ShowRewardedVideo("u", "");
    engine().Frame(0.5);
    std::vector<std::string> texts;
    for (const auto& text : render.LastDrawList().Texts()) texts.push_back(text.text);
    // After 0.5 s there are 2.5 s left, and the countdown shows them rounded up as 3.
    EXPECT_EQ(texts, (Texts{"Rewarded video", "3", "X"}));
    const test::ScreenPixels shown(render.GetRenderer());
    // A point close to the edges of the 270 by 480 screen: a dark pixel there shows that the cover
    // reaches the border and does not just sit behind the texts.
    const auto corner = shown.At(5, 470);
    EXPECT_LT(corner.r + corner.g + corner.b, 100);
    engine().Frame(3);
    EXPECT_FALSE(ads.IsPlaying());
    // The draw list is that of the latest frame, so one more frame is run after the video has
    // ended before the texts are read again.
    engine().Frame(0.1);
    texts.clear();
    for (const auto& text : render.LastDrawList().Texts()) texts.push_back(text.text);
    EXPECT_TRUE(texts.empty());
}

}  // namespace
}  // namespace tovrin
