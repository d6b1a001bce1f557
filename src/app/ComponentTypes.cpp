/*
 * Fills two process-wide tables: one that ties class-name strings to C++ component types, and one
 * that holds the asset decoders. RegisterComponentTypes passes the global registry through the
 * helpers below, grouped by area, and then through the gameplay and target modules.
 * RegisterAssetKinds does the same for the decoder table. Each has its own once flag, so the two
 * are independent, and a second GameHost in the same process finds the tables already filled.
 */
#include "app/ComponentTypes.h"

#include <mutex>

#include "assets/ObjectPoolManager.h"
#include "assets/ResourceManager.h"
#include "assets/SoundManager.h"
#include "core/DefultObjectManager.h"
#include "core/Main.h"
#include "core/NetworkManager.h"
#include "delivery/GameManager.h"
#include "delivery/ThreadManager.h"
#include "gameplay/GameplayComponentTypes.h"
#include "gameplay/TargetComponentTypes.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationAssetKinds.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioAssetKinds.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/GraphicsAssetKinds.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/resource/AssetDecoder.h"
#include "platform/scenefile/SceneFileAssetKinds.h"
#include "platform/skeleton/SkeletonAssetKinds.h"
#include "platform/skeleton/SkeletonComponentTypes.h"
#include "platform/ui/UiComponentTypes.h"
#include "script/GameEventHandles.h"
#include "script/LuaBehaviour.h"
#include "script/LuaManager.h"
#include "script/LuaMonoComponent.h"
#include "script/LuaUIEvent.h"
#include "script/TimerManager.h"
#include "services/AdEventListener.h"
#include "services/RewardedVideoMgr.h"
#include "ui/LoadingComponent.h"
#include "ui/PanelManager.h"
#include "ui/TipsManager.h"
#include "ui/WidgetComponentTypes.h"

namespace tovrin::app {

namespace {

// Registers the platform's components under the "ZindleEngine." prefix. The strings are the lookup
// keys and are written out by hand, so renaming a C++ class or member does not change them, and
// changing a string breaks whatever still uses the old one.
void RegisterEngineTypes(zindle::ComponentRegistry& registry) {
    registry.Register<zindle::AudioListener>("ZindleEngine.AudioListener");
    // loop and volume are bound as getter and setter pairs, so a write through the registry goes
    // by setLoop or setVolume. The types below bind their data members directly, with no function
    // to react to the write.
    registry.Register<zindle::AudioSource>("ZindleEngine.AudioSource")
        .Property("loop", &zindle::AudioSource::loop, &zindle::AudioSource::setLoop)
        .Property("volume", &zindle::AudioSource::volume, &zindle::AudioSource::setVolume);
    registry.Register<zindle::Animation>("ZindleEngine.Animation")
        .Field("clip", &zindle::Animation::clip)
        .Field("clips", &zindle::Animation::clips)
        .Field("playAutomatically", &zindle::Animation::playAutomatically)
        .Field("wrapMode", &zindle::Animation::wrapMode)
        .Field("speed", &zindle::Animation::speed);
    registry.Register<zindle::Animator>("ZindleEngine.Animator")
        .Field("controller", &zindle::Animator::controller)
        .Field("speed", &zindle::Animator::speed);
    // These take the same registry, so their types share one set of names with those above.
    zindle::RegisterPhysicsComponentTypes(registry);
    zindle::ui::RegisterUiComponentTypes(registry);
    zindle::RegisterSkeletonComponentTypes(registry);
}

// Registers the "Quellan." classes. DefultObjectManager is the one type here that exposes fields;
// the others are registered by name alone.
void RegisterCoreTypes(zindle::ComponentRegistry& registry) {
    registry.Register<Main>("Quellan.Main");
    // The managers are made by the start-up command, not by scene files; they are registered so
    // code and scripts find their classes by name.
    registry.Register<LuaManager>("Quellan.LuaManager");
    registry.Register<PanelManager>("Quellan.PanelManager");
    registry.Register<SoundManager>("Quellan.SoundManager");
    registry.Register<TimerManager>("Quellan.TimerManager");
    registry.Register<ResourceManager>("Quellan.ResourceManager");
    registry.Register<ThreadManager>("Quellan.ThreadManager");
    registry.Register<ObjectPoolManager>("Quellan.ObjectPoolManager");
    registry.Register<TipsManager>("Quellan.TipsManager");
    registry.Register<GameManager>("Quellan.GameManager");
    registry.Register<NetworkManager>("Quellan.NetworkManager");
    // The spelling of the class is part of the key, so a rename here has to be matched wherever
    // the string is used. The same holds for the field names, whose mixed capitals follow the
    // members.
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

// The prefix belongs to the key: LuaBehaviour is registered as "Quellan.LuaBehaviour", while the
// other three have bare names. A lookup has to use the exact form given here.
void RegisterScriptTypes(zindle::ComponentRegistry& registry) {
    registry.Register<GameEventHandles>("GameEventHandles")
        .Field("IsPressDown", &GameEventHandles::IsPressDown);
    registry.Register<LuaUIEvent>("LuaUIEvent");
    registry.Register<LuaMonoComponent>("LuaMonoComponent");
    registry.Register<LuaBehaviour>("Quellan.LuaBehaviour");
}

// LoadingComponent is registered here directly; the widget module adds its own types to the same
// table.
void RegisterUiTypes(zindle::ComponentRegistry& registry) {
    registry.Register<LoadingComponent>("LoadingComponent");
    RegisterWidgetComponentTypes(registry);
}

// AdEventListener exposes RVMgr, so that member can be set by name; RewardedVideoMgr exposes
// nothing.
void RegisterServiceTypes(zindle::ComponentRegistry& registry) {
    registry.Register<RewardedVideoMgr>("RewardedVideoMgr");
    registry.Register<AdEventListener>("AdEventListener").Field("RVMgr", &AdEventListener::RVMgr);
}

}  // namespace

// GameHost calls this for every boot, but the body completes once. Callers arriving at the same
// time wait until the first has finished. If a registration throws, the flag stays unset and the
// next call runs the whole list again from the start.
void RegisterComponentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = zindle::ComponentRegistry::Global();
        RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterScriptTypes(registry);
        RegisterUiTypes(registry);
        RegisterServiceTypes(registry);
        RegisterGameplayComponentTypes(registry);
        RegisterTargetComponentTypes(registry);
    });
}

// GameHost calls this in its constructor, so the decoders are in place before LoadStartScene reads
// any content.
void RegisterAssetKinds() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& decoders = zindle::AssetDecoders::Global();
        zindle::RegisterGraphicsAssetKinds(decoders);
        zindle::RegisterAudioAssetKinds(decoders);
        zindle::RegisterSceneFileAssetKinds(decoders);
        zindle::RegisterAnimationAssetKinds(decoders);
        zindle::RegisterSkeletonAssetKinds(decoders);
    });
}

}  // namespace tovrin::app
