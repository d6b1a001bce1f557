#pragma once
// The clip player: plays clips by name on its object and children, fades between them, and
// reports clip events to a listener.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayback.h"
#include "platform/scene/Behaviour.h"

namespace zindle {

/// Clips are known by name: those added with AddClip, and `clip` and `clips` under their own
/// names. Play jumps to a clip, CrossFade blends into it over some seconds; a Once clip stops at
/// its end, holding its last values. Values are written each Update, in game time times `speed`.
/// Events of the clips passed in a frame reach the listener after that frame's values are
/// written, so the listener may play or stop clips.
class Animation : public Behaviour {
  public:
    /// The clip Play() plays, and with playAutomatically the one that starts with the object.
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    /// The wrap mode of the clips played from now on; Default keeps each clip's own.
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1.0f;

    /// Adds `clip` under `name`, replacing a clip of that name (which stops).
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    /// The clip known as `name`, or null.
    std::shared_ptr<AnimationClip> GetClip(std::string_view name);
    /// How many clips AddClip added or `clip` and `clips` name, counted once by name.
    int GetClipCount();

    /// Plays `clip` (false when there is none).
    bool Play();
    /// Stops every clip and plays `name` from its start. Logs an error and returns false for an
    /// unknown name.
    bool Play(std::string_view name);
    /// Fades `name` in and every other playing clip out over `fadeLength` seconds; a clip
    /// already playing goes on from its time. A fade of 0 or less is Play.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    /// Stops every clip; values stay as they are.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    /// Seconds into `name`'s play (0 for an unknown name), and setting it.
    float GetTime(std::string_view name) const;
    void SetTime(std::string_view name, float seconds);

    void SetEventListener(AnimationEventListener listener) { listener_ = std::move(listener); }

    std::string TypeName() const override { return "Animation"; }
    std::shared_ptr<Component> MakeCopy() const override;

  protected:
    void Start() override;
    void Update() override;

  private:
    struct State {
        std::string name;
        ClipPlayback playback;
        bool playing = false;
    };
    State* Find(std::string_view name);
    const State* FindKnown(std::string_view name) const;
    void Restart(State& state);

    std::vector<State> states_;
    AnimationEventListener listener_;
};

}  // namespace zindle
