#pragma once
// The scene-roots registry: references to the fixed scene objects, set in the start scene.

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovrin {

class DefultObjectManager : public zindle::Behaviour {
  public:
    /// The registry, or empty before its creation step ran.
    static zindle::Handle<DefultObjectManager> getInstance() { return instance; }

    zindle::Handle<zindle::SceneObject> GetGuiCamera() const { return GuiCameraObject; }
    /// The UI camera object (not UIRoot): panels are parented under it.
    zindle::Handle<zindle::SceneObject> GetUIRoot() const { return GuiCameraObject; }
    zindle::Handle<zindle::SceneObject> GetTipsRoot() const { return TipsRoot; }
    /// The UI camera object when it is active itself, otherwise the main camera object.
    zindle::Handle<zindle::SceneObject> GetUseCamera() const;
    /// Enables the listener of whichever camera object is not the active main camera.
    void UpdateAudioListn();

    std::string TypeName() const override { return "DefultObjectManager"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

    zindle::Handle<zindle::SceneObject> MainCanvas;
    zindle::Handle<zindle::SceneObject> UIRoot;
    zindle::Handle<zindle::SceneObject> GuiCameraObject;
    zindle::Handle<zindle::SceneObject> MapContainer;
    zindle::Handle<zindle::SceneObject> MainGameParent;
    zindle::Handle<zindle::SceneObject> GoMainCamera;
    zindle::Handle<zindle::SceneObject> TipsRoot;
    zindle::Handle<zindle::SceneObject> LoadingRoot;
    zindle::Handle<zindle::Transform> GuideUI;
    zindle::Handle<zindle::Transform> GuideGame;
    int width = 1080;
    int height = 1920;

    static zindle::Handle<DefultObjectManager> instance;

  protected:
    void Awake() override;
};

}  // namespace tovrin
