/*
 * Checks a start-up component that passes pause and resume on to the rewarded-video manager and
 * brings up the social SDK. The tests add it to a scene object, drive the engine by pausing,
 * resuming or running a frame, and read the effects from the manager's flag, the log and the SDK's
 * activation count.
 */
#include "core/Main.h"

#include <gtest/gtest.h>

#include "platform/sdk/SocialSdk.h"
#include "services/RewardedVideoMgr.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

class MainTest : public test::SystemFixture {};

TEST_F(MainTest, PauseAndResumeDriveTheAdvertPlayingFlag) {
    auto videos = zindle::SceneObject::Create("Ads")->AddComponent<RewardedVideoMgr>();
    zindle::SceneObject::Create("Main")->AddComponent<Main>();
    engine().SetPaused(true);
    EXPECT_TRUE(videos->isAdPlaying);
    engine().SetPaused(false);
    EXPECT_FALSE(videos->isAdPlaying);
    EXPECT_TRUE(log.Contains("zindle-script: OnApplicationPause = True"));
    EXPECT_TRUE(log.Contains("zindle-script: OnApplicationPause = False"));
}

TEST_F(MainTest, APauseWithNoRewardedVideoManagerOnlyLogs) {
    // The rest of the test means something only if no manager is present, so this is asserted
    // before the component is added.
    ASSERT_FALSE(RewardedVideoMgr::getInstance());
    zindle::SceneObject::Create("Main")->AddComponent<Main>();
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_TRUE(log.Contains("zindle-script: OnApplicationPause = True"));
    EXPECT_TRUE(log.Contains("zindle-script: OnApplicationPause = False"));
    // The missing manager is a normal case for a pause, so it must not show up as an error entry.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, zindle::LogLevel::Error) << entry.text;
    engine().Frame(1.0 / 60);

    // A manager made after the pause starts with no advert playing.
    auto videos = zindle::SceneObject::Create("Ads")->AddComponent<RewardedVideoMgr>();
    EXPECT_FALSE(videos->isAdPlaying);
}

TEST_F(MainTest, SocialSdkIsInitialisedOnceThenActivatedAtEachStart) {
    auto& social = engine().Service<zindle::sdk::SocialSdk>();
    zindle::SceneObject::Create("Main")->AddComponent<Main>();
    // Adding the component does not activate the SDK yet, since initialisation completes during
    // the frame that follows.
    EXPECT_EQ(social.ActivationCount(), 0);
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.ActivationCount(), 1);
    EXPECT_EQ(
        log.Count("============================================================================::"),
        1);

    // The SDK is initialised by now, so the second component activates it at once, with no frame
    // in between, and the count goes from 1 to 2.
    zindle::SceneObject::Create("Main2")->AddComponent<Main>();
    EXPECT_EQ(social.ActivationCount(), 2);
}

}  // namespace
}  // namespace tovrin
