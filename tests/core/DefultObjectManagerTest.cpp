/*
 * Checks a scene registry component that hands out camera objects, stores a start time and decides
 * which of two audio listeners is on. For each test the fixture builds two camera objects with a
 * listener each, then a holder whose component is given both cameras. The tests change which
 * cameras are active and ask the registry again, so the answers have to follow the objects'
 * present state, not their state at creation.
 */
#include "core/DefultObjectManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/audio/AudioListener.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"
#include "support/SystemFixture.h"
#include "support/ZoneScope.h"

namespace tovrin {
namespace {

class DefultObjectManagerTest : public test::SystemFixture {
  protected:
    void SetUp() override {
        gui = zindle::SceneObject::Create("UICamera");
        guiListener = gui->AddComponent<zindle::AudioListener>();
        main = zindle::SceneObject::Create("MainCamera");
        mainListener = main->AddComponent<zindle::AudioListener>();
        auto holder = zindle::SceneObject::Create("DefultObjectManager");
        // The zone member is constructed before SetUp runs, so the start time stored during this
        // call is already computed in that zone.
        registry = holder->AddComponent<DefultObjectManager>();
        registry->GuiCameraObject = gui;
        registry->GoMainCamera = main;
    }
    // Eight hours east, with summer time (nine hours) on every day but 1 January: the epoch
    // falls in standard time, so the stored time runs one summer hour ahead of Unix seconds.
    test::ZoneScope zone{"STD-8DST-9,J2/0,J365/24"};
    zindle::Handle<zindle::SceneObject> gui, main;
    zindle::Handle<zindle::AudioListener> guiListener, mainListener;
    zindle::Handle<DefultObjectManager> registry;
};

TEST_F(DefultObjectManagerTest, CreationPublishesTheRegistryAndStoresTheStartTime) {
    EXPECT_EQ(DefultObjectManager::getInstance(), registry);
    const int stored = std::stoi(zindle::StoredSettings::Of(engine()).GetString("StartPageTime"));
    const auto unixSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The eight hours serve only to find the calendar date in standard time, because gmtime_r
    // applies no zone of its own.
    const std::time_t now = unixSeconds + 8 * 3600;
    std::tm standard{};
    gmtime_r(&now, &standard);
    const bool januaryFirst = standard.tm_mon == 0 && standard.tm_mday == 1;
    // The tolerance of two seconds covers clock ticks between the fixture storing the time and
    // this test reading the clock.
    EXPECT_NEAR(stored, unixSeconds + (januaryFirst ? 0 : 3600), 2);
    EXPECT_FALSE(zindle::Application::Of(engine()).multiTouchEnabled());
}

TEST_F(DefultObjectManagerTest, UseCameraPrefersTheActiveUiCamera) {
    EXPECT_EQ(registry->GetUseCamera(), gui);  // both active
    EXPECT_EQ(registry->GetUIRoot(), registry->GetGuiCamera());
    gui->SetActive(false);
    EXPECT_EQ(registry->GetUseCamera(), main);
}

TEST_F(DefultObjectManagerTest, AudioListenerFollowsTheMainCamera) {
    main->SetActive(false);
    // The expected choice is crosswise: with the main camera inactive its own listener is on, and
    // with it active the GUI listener is. In both states exactly one listener ends up enabled.
    registry->UpdateAudioListn();
    EXPECT_FALSE(guiListener->IsEnabled());
    EXPECT_TRUE(mainListener->IsEnabled());
    main->SetActive(true);
    registry->UpdateAudioListn();
    EXPECT_TRUE(guiListener->IsEnabled());
    EXPECT_FALSE(mainListener->IsEnabled());
}

}  // namespace
}  // namespace tovrin
