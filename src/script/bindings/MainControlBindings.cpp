// The stage: its switchboard, its nodes, its backdrop and the scene-to-UI conversion.

#include "gameplay/MainControl.h"
#include "platform/graphics/Camera.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Scripts can reach a MainControl in two ways: Constructor<>() makes a new object, while Instance
// is called on the class itself and needs no object. The remaining methods and the properties work
// on the object they are called on.
void RegisterMainControl(ScriptHost& host) {
    using M = MainControl;
    // The properties are bound with Property and not ReadOnly, so scripts can replace a container
    // or the IsSuspendGame flag as well as read it. Names such as GoldCoinModle and
    // PlayUpdateMapAmi are part of the script API and must keep their spelling.
    host.Module(zindle::lua::kGlobalModule)
        .Class<M>("MainControl")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetIntervalCallback", &M::SetIntervalCallback)
        .Method("ExcIntervalCallback", &M::ExcIntervalCallback)
        .Method("SetFishsCallback", &M::SetFishsCallback)
        .StaticMethod("Instance", &M::Instance)
        .StaticMethod("ScenePositionToUIPosition",
                      [](const zindle::Camera& sceneCamera, const zindle::Camera& uiCamera,
                         glm::vec3 posInScene, zindle::Transform& uiTarget) {
                          // The cameras and the target are taken by reference, so a script has to
                          // supply all three objects; the position is passed by value, and the
                          // converted position is returned.
                          return M::ScenePositionToUIPosition(sceneCamera, uiCamera, posInScene,
                                                              uiTarget);
                      })
        .Method("GetCoinPos", &M::GetCoinPos)
        .Method("SetOperLaunch", &M::SetOperLaunch)
        .Method("GetAddStarPos", &M::GetAddStarPos)
        .Method("ShowUpLevelEffect", &M::ShowUpLevelEffect)
        .Method("SetMapColor", &M::SetMapColor)
        .Method("PlayUpdateMapAmi", &M::PlayUpdateMapAmi)
        .Method("PlayMapEnd", &M::PlayMapEnd)
        .Property("TopContainer", &M::TopContainer)
        .Property("EnemyContainer", &M::EnemyContainer)
        .Property("BottomContainer", &M::BottomContainer)
        .Property("EffectContainer", &M::EffectContainer)
        .Property("GiftContainer", &M::GiftContainer)
        .Property("Maps", &M::Maps)
        .Property("LaunchContainer", &M::LaunchContainer)
        .Property("TxtMoney", &M::TxtMoney)
        .Property("GoldCoinModle", &M::GoldCoinModle)
        .Property("StarCoinModle", &M::StarCoinModle)
        .Property("OperLaunch", &M::OperLaunch)
        .Property("AddStar", &M::AddStar)
        .Property("IsSuspendGame", &M::IsSuspendGame);
}

}  // namespace tovrin::bindings
