/*
 * Assembles the script-visible API module by module, by handing one ScriptHost to the registration
 * function of each class group. Nothing is kept here; the host holds the result. A class group
 * declared in Registrations.h needs its call in the function of its module to become part of that
 * module.
 */
#include "script/bindings/Modules.h"

#include "platform/lua/ScriptHost.h"
#include "platform/lua/ScriptInspectors.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterGlobalModule(ScriptHost& host) {
    RegisterGameEventHandles(host);
    RegisterLuaUIEvent(host);
    RegisterLoadingComponent(host);
    RegisterRewardedVideoMgr(host);
    RegisterBullet(host);
    RegisterTankController(host);
    RegisterMainControl(host);
    RegisterEnemy(host);
    RegisterEnemyControl(host);
    RegisterFish(host);
    RegisterRankShip(host);
    RegisterGameTools(host);
    RegisterLuaMonoComponent(host);
    RegisterMyGameAnalyticsMgr(host);
    RegisterJsonObject(host);
    zindle::lua::RegisterScriptInspectors(host, zindle::lua::kGlobalModule);
    // The order is not base before derived: this call comes last, and inside it Manager names Base
    // as its base before Base itself is bound.
    RegisterFrameworkBases(host);
}

// Holds Behaviour and Component, which classes of the other modules and of this one name as their
// bases.
void RegisterEngineModule(ScriptHost& host) {
    RegisterSceneObjects(host);
    RegisterTransforms(host);
    RegisterEngineServices(host);
    RegisterAssets(host);
    RegisterAudioSource(host);
    RegisterUiGraphics(host);
    RegisterUiToolkit(host);
    RegisterCameras(host);
    RegisterRenderers(host);
    RegisterAnimations(host);
    RegisterParticleSystems(host);
    RegisterPhysics(host);
    RegisterInput(host);
    RegisterEventData(host);
}

// Managers bound here, such as NetworkManager, derive from Manager, which belongs to the global
// module.
void RegisterFrameworkModule(ScriptHost& host) {
    RegisterTipsManager(host);
    RegisterUtil(host);
    RegisterAppConst(host);
    RegisterLuaHelper(host);
    RegisterByteBuffer(host);
    RegisterLuaBehaviour(host);
    RegisterGameManager(host);
    RegisterLuaManager(host);
    RegisterPanelManager(host);
    RegisterSoundManager(host);
    RegisterTimerManager(host);
    RegisterThreadManager(host);
    RegisterNetworkManager(host);
    RegisterResourceManager(host);
    RegisterDefultObjectManager(host);
}

void RegisterTweenModule(ScriptHost& host) {
    RegisterTweens(host);
}

void RegisterSkeletonModule(ScriptHost& host) {
    // The module is declared by itself before its classes are bound; the other functions here go
    // straight to their classes.
    host.Module(zindle::lua::kSkeletonModule).Declare();
    RegisterSkeletons(host);
}

}  // namespace tovrin::bindings
