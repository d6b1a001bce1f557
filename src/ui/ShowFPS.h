#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/ImmediateGui.h"

namespace tovrin {

/// Draws "FPS:" and the frame rate measured over each UpdateInterval of real time, with two
/// decimals, as an immediate-mode label near the top centre of the screen.
class ShowFPS : public zindle::Behaviour {
  public:
    float UpdateInterval = 0.5f;
    float _lastInterval = 0.0f;
    int _frames = 0;
    float _fps = 0.0f;
    zindle::GUIStyle fontStyle;

    /// "FPS:" followed by _fps with two decimals.
    std::string LabelText() const;

    std::string TypeName() const override { return "ShowFPS"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace tovrin
