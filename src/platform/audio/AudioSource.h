#pragma once
// Plays a clip from a scene object: music, or a one-shot sound at a position.

#include <glm/vec3.hpp>

#include <memory>

#include "platform/scene/Behaviour.h"

namespace zindle {

class AudioClip;

/// Sound goes to the engine's AudioSystem; without one (or without a device) a source keeps
/// its state but is silent and never reports playing. The game is 2D: the position of a source
/// and of the listener does not change what is heard.
class AudioSource : public Behaviour {
  public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Changing the clip stops the one playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    /// Takes effect at the next Play.
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    /// 0 to 1 (clamped).
    void setVolume(float volume);

    /// Plays the clip from its start (nothing without a clip).
    void Play();
    /// Holds the playback where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    void Stop();
    /// Playing and not paused.
    bool isPlaying() const;

    /// Plays `clip` once at `position` at `volume` from a temporary object "One shot audio",
    /// destroyed when the clip ends.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, glm::vec3 position,
                                float volume = 1.0f);

    std::string TypeName() const override { return "AudioSource"; }
    std::shared_ptr<Component> MakeCopy() const override;

  protected:
    void OnDestroy() override { Stop(); }

  private:
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    int channel_ = -1;
    bool paused_ = false;
};

}  // namespace zindle
