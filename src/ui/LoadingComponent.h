#pragma once
// The loading screen: a progress text, a progress bar and a three-frame looping animation. It
// finds its parts by name under its own object: "TextProgress", "ImgProgress" and
// "LoadAnimation" with the frames "1", "2" and "3".

#include <string>

#include "platform/scene/Behaviour.h"

namespace tovrin {

class LoadingComponent : public zindle::Behaviour {
  public:
    /// Sets the progress text unchanged.
    void SetProgress(const std::string& txt);
    /// Fills nowIdx ÷ totIdx of the bar (the bar clamps to 0 … 1).
    void SetProgressImg(float nowIdx, float totIdx);
    /// Shows frame "1" and starts the loop at frame 2. Frames "2" and "3" are left as they are.
    void PlayAnimation();
    /// The loop's routine: after 0.3 s of game time shows only frame `idx`, then starts itself
    /// afresh with the next frame (1 after 3).
    zindle::RoutineHandle ExcPlayAnimation(int idx);
    /// Stops every routine on the component; the animation freezes on its frame.
    void StopAnimation();
    /// Activates the loading object; the animation is not restarted.
    void ShowLoading();
    /// Deactivates the loading object, then stops every routine on it.
    void CloseLoading();

    std::string TypeName() const override { return "LoadingComponent"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    zindle::Routine FrameLoop(int idx);
    /// The named part below this object; logs an error naming it when it is missing.
    zindle::SceneObject* Part(const std::string& path) const;
};

}  // namespace tovrin
