#include "app/ComponentTypes.h"

#include <mutex>

#include "core/DefultObjectManager.h"
#include "core/Main.h"
#include "platform/AudioListener.h"
#include "platform/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/RewardedVideoMgr.h"
#include "ui/LoadingComponent.h"

namespace tovrin::app {

namespace {

void RegisterEngineTypes(zindle::ComponentRegistry& registry) {
    registry.Register<zindle::AudioListener>("ZindleEngine.AudioListener");
    using zindle::ui::Image;
    using zindle::ui::Text;
    registry.Register<Image>("ZindleEngine.UI.Image")
        .Property("color", &Image::color, &Image::setColor)
        .Property("raycastTarget", &Image::raycastTarget, &Image::setRaycastTarget)
        .Property("type", &Image::type, &Image::setType)
        .Property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    registry.Register<Text>("ZindleEngine.UI.Text")
        .Property("text", &Text::text, &Text::setText)
        .Property("fontSize", &Text::fontSize, &Text::setFontSize)
        .Property("alignment", &Text::alignment, &Text::setAlignment)
        .Property("color", &Text::color, &Text::setColor)
        .Property("raycastTarget", &Text::raycastTarget, &Text::setRaycastTarget);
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

void RegisterUiTypes(zindle::ComponentRegistry& registry) {
    registry.Register<LoadingComponent>("LoadingComponent");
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
        RegisterUiTypes(registry);
        RegisterServiceTypes(registry);
    });
}

}  // namespace tovrin::app
