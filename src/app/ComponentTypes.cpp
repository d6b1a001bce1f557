#include "app/ComponentTypes.h"

#include <mutex>

#include "core/DefultObjectManager.h"
#include "core/Main.h"
#include "platform/AudioListener.h"
#include "platform/ComponentRegistry.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin::app {

namespace {

void RegisterEngineTypes(zindle::ComponentRegistry& registry) {
    registry.Register<zindle::AudioListener>("ZindleEngine.AudioListener");
}

void RegisterCoreTypes(zindle::ComponentRegistry& registry) {
    registry.Register<Main>("Quellan.Main");
    registry.Register<DefultObjectManager>("Quellan.DefultObjectManager")
        .Field("MainCanvas", &DefultObjectManager::MainCanvas)
        .Field("UIRoot", &DefultObjectManager::UIRoot)
        .Field("GuiCameraObject", &DefultObjectManager::GuiCameraObject)
        .Field("MapContainer", &DefultObjectManager::MapContainer)
        .Field("MainGameParent", &DefultObjectManager::MainGameParent)
        .Field("GoMainCamera", &DefultObjectManager::GoMainCamera)
        .Field("TipsRoot", &DefultObjectManager::TipsRoot)
        .Field("LoadingRoot", &DefultObjectManager::LoadingRoot)
        .Field("GuideUI", &DefultObjectManager::GuideUI)
        .Field("GuideGame", &DefultObjectManager::GuideGame)
        .Field("width", &DefultObjectManager::width)
        .Field("height", &DefultObjectManager::height);
}

void RegisterServiceTypes(zindle::ComponentRegistry& registry) {
    registry.Register<RewardedVideoMgr>("RewardedVideoMgr");
}

}  // namespace

void RegisterComponentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = zindle::ComponentRegistry::Global();
        RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterServiceTypes(registry);
    });
}

}  // namespace tovrin::app
