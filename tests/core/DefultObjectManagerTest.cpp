#include "core/DefultObjectManager.h"

#include <gtest/gtest.h>

#include "core/LocalTimestamp.h"
#include "platform/audio/AudioListener.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"
#include "support/SystemFixture.h"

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
        registry = holder->AddComponent<DefultObjectManager>();
        registry->GuiCameraObject = gui;
        registry->GoMainCamera = main;
    }
    zindle::Handle<zindle::SceneObject> gui, main;
    zindle::Handle<zindle::AudioListener> guiListener, mainListener;
    zindle::Handle<DefultObjectManager> registry;
};

TEST_F(DefultObjectManagerTest, CreationPublishesTheRegistryAndStoresTheStartTime) {
    EXPECT_EQ(DefultObjectManager::getInstance(), registry);
    const int stored = std::stoi(zindle::StoredSettings::Of(engine()).GetString("StartPageTime"));
    EXPECT_NEAR(stored, LocalTimestamp::Now(), 2);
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
