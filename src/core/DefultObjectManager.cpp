/*
 * Publishes the registry of scene objects through a static handle once Awake has run, and chooses
 * between the GUI and main camera objects by their own active flags.
 */
#include "core/DefultObjectManager.h"

#include "core/LocalTimestamp.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"

namespace tovrin {

zindle::Handle<DefultObjectManager> DefultObjectManager::instance;

void DefultObjectManager::Awake() {
    auto& engine = zindle::Engine::Current();
    zindle::StoredSettings::Of(engine).SetString("StartPageTime",
                                                 std::to_string(LocalTimestamp::Now()));
    // The handle follows the latest Awake, so a second component of this type would take the first
    // one's place.
    instance = zindle::Handle<DefultObjectManager>::FromRaw(this);
    zindle::Application::Of(engine).setMultiTouchEnabled(false);
}

zindle::Handle<zindle::SceneObject> DefultObjectManager::GetUseCamera() const {
    if (GuiCameraObject && GuiCameraObject->activeSelf()) return GuiCameraObject;
    // Returned unchecked: the result may be inactive or empty.
    return GoMainCamera;
}

void DefultObjectManager::UpdateAudioListn() {
    auto setListener = [](const zindle::Handle<zindle::SceneObject>& object, bool enabled) {
        if (!object) return;
        if (auto listener = object->GetComponent<zindle::AudioListener>()) {
            listener->SetEnabled(enabled);
        }
    };
    // A missing main camera counts as inactive, which switches the GUI listener off.
    const bool mainActive = GoMainCamera && GoMainCamera->activeSelf();
    setListener(GuiCameraObject, mainActive);
    setListener(GoMainCamera, !mainActive);
}

}  // namespace tovrin
