// DefultObjectManager: the scene roots and the camera helpers.

#include "core/DefultObjectManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// The scene roots and sizes are bound as plain fields: a script that assigns UIRoot or
// MapContainer replaces what native code finds there, and no setter runs to react to it.
void RegisterDefultObjectManager(ScriptHost& host) {
    using D = DefultObjectManager;
    // Scripts reach the manager either by calling getInstance or by reading the static property
    // instance. The property is writable as well, so assigning it changes the shared instance for
    // native code too.
    host.Module(zindle::lua::kFrameworkModule)
        .Class<D>("DefultObjectManager")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .StaticMethod("getInstance", &D::getInstance)
        .StaticProperty("instance", &D::instance)
        .Method("GetGuiCamera", &D::GetGuiCamera)
        .Method("GetUseCamera", &D::GetUseCamera)
        .Method("GetTipsRoot", &D::GetTipsRoot)
        .Method("GetUIRoot", &D::GetUIRoot)
        .Method("UpdateAudioListn", &D::UpdateAudioListn)
        .Property("MainCanvas", &D::MainCanvas)
        .Property("UIRoot", &D::UIRoot)
        .Property("GuiCameraObject", &D::GuiCameraObject)
        .Property("MapContainer", &D::MapContainer)
        .Property("MainGameParent", &D::MainGameParent)
        .Property("GoMainCamera", &D::GoMainCamera)
        .Property("TipsRoot", &D::TipsRoot)
        .Property("LoadingRoot", &D::LoadingRoot)
        .Property("GuideUI", &D::GuideUI)
        .Property("GuideGame", &D::GuideGame)
        .Property("width", &D::width)
        .Property("height", &D::height);
}

}  // namespace tovrin::bindings
