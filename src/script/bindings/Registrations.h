#pragma once
// The registration function of each bound class group, one per file of this folder; the module
// functions (Modules.cpp) call them in the order of the script-visible API.

namespace zindle::lua {
class ScriptHost;
}

namespace tovrin::bindings {

using zindle::lua::ScriptHost;

// The global module.
void RegisterGameEventHandles(ScriptHost& host);
void RegisterLuaUIEvent(ScriptHost& host);
void RegisterLuaMonoComponent(ScriptHost& host);
void RegisterLoadingComponent(ScriptHost& host);
void RegisterRewardedVideoMgr(ScriptHost& host);
void RegisterBullet(ScriptHost& host);
void RegisterTankController(ScriptHost& host);
void RegisterMainControl(ScriptHost& host);
void RegisterEnemy(ScriptHost& host);
void RegisterEnemyControl(ScriptHost& host);
void RegisterFish(ScriptHost& host);
void RegisterRankShip(ScriptHost& host);
/// GameTools and the ADDRESSFAM enumeration.
void RegisterGameTools(ScriptHost& host);
void RegisterMyGameAnalyticsMgr(ScriptHost& host);
/// The JSON object type that MyGameAnalyticsMgr.Dot takes.
void RegisterJsonObject(ScriptHost& host);
/// Manager, Base and View.
void RegisterFrameworkBases(ScriptHost& host);

// The engine module "ZindleEngine" and its sub-modules.
/// Object, Component, Behaviour, SceneObject and AudioListener.
void RegisterSceneObjects(ScriptHost& host);
/// Transform, RectTransform and Rect.
void RegisterTransforms(ScriptHost& host);
/// Time, Application, Screen, StoredSettings, Random and Debug.
void RegisterEngineServices(ScriptHost& host);
/// Resources, AssetBundle, AssetBundleRequest, Texture2D, Sprite, Material, AudioClip and
/// TextAsset.
void RegisterAssets(ScriptHost& host);
/// "ZindleEngine.UI": Graphic, Image and Text.
void RegisterUiGraphics(ScriptHost& host);
/// "ZindleEngine.UI": canvases, canvas groups, selectables, buttons, layout groups and
/// elements, size fitters and scroll views.
void RegisterUiToolkit(ScriptHost& host);
/// Input with the KeyCode and TouchPhase enumerations, and Touch.
void RegisterInput(ScriptHost& host);
/// Renderer and SpriteRenderer.
void RegisterRenderers(ScriptHost& host);
/// WrapMode, AnimationClip, AnimatorController, Animation and Animator.
void RegisterAnimations(ScriptHost& host);
/// Camera, with its projections between world and viewport.
void RegisterCameras(ScriptHost& host);
void RegisterParticleSystems(ScriptHost& host);
void RegisterAudioSource(ScriptHost& host);
/// Rigidbody2D, BoxCollider2D, RaycastHit2D and Physics2D with their enumerations.
void RegisterPhysics(ScriptHost& host);
/// "ZindleEngine.EventSystems": BaseEventData and PointerEventData.
void RegisterEventData(ScriptHost& host);

// The framework module "Quellan".
void RegisterTipsManager(ScriptHost& host);
void RegisterUtil(ScriptHost& host);
void RegisterAppConst(ScriptHost& host);
void RegisterLuaHelper(ScriptHost& host);
void RegisterByteBuffer(ScriptHost& host);
void RegisterLuaBehaviour(ScriptHost& host);
void RegisterGameManager(ScriptHost& host);
void RegisterLuaManager(ScriptHost& host);
void RegisterPanelManager(ScriptHost& host);
void RegisterSoundManager(ScriptHost& host);
/// TimerManager and the TimerInfo its operations take.
void RegisterTimerManager(ScriptHost& host);
void RegisterThreadManager(ScriptHost& host);
void RegisterNetworkManager(ScriptHost& host);
void RegisterResourceManager(ScriptHost& host);
void RegisterDefultObjectManager(ScriptHost& host);

// The tween module.
void RegisterTweens(ScriptHost& host);

// The skeleton module.
/// Skeleton, Bone, Slot, SkeletonDataAsset, SkeletonAnimation and SkeletonGraphic.
void RegisterSkeletons(ScriptHost& host);

}  // namespace tovrin::bindings
