#pragma once
// The game's sounds: a cache of clips by key, filled from the packaged resources and the sound
// bundle; one-shot effects; the single background-music source; the user's two switches.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Base.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/lua/ScriptFunction.h"

namespace tovrin {

class SoundManager : public Manager {
  public:
    /// The stored switches: on exactly when stored as 1, or never stored.
    static constexpr const char* BackSoundKey = "Tovrin_BackSound";
    static constexpr const char* SoundEffectKey = "Tovrin_SoundEffect";
    /// The bundle AsyLoadAudioClip loads from.
    static constexpr const char* SoundBundle = "sound_asset";

    /// Plays the cached clip once at the camera in use, whatever the effects switch says;
    /// nothing when the key is not cached.
    void PlaySound(const std::string& key);
    /// The cached clip under `path`, else the packaged resource `path` (cached when found).
    std::shared_ptr<zindle::AudioClip> LoadAudioClip(const std::string& path);
    /// Loads the named clips from the sound bundle, caches each under its name, then calls
    /// `func` once and releases it. A bundle that does not load calls nothing.
    void AsyLoadAudioClip(const std::vector<std::string>& soundName,
                          zindle::lua::ScriptFunction func);
    bool CanPlayBackSound() const;
    /// With `canPlay`, loops `name`'s clip from its start, unless the music playing already is
    /// that clip (its name is part of `name`); without, stops and clears the music and frees
    /// memory.
    void PlayBacksound(const std::string& name, bool canPlay);
    void PauseBacksound();
    void UnPauseBacksound();
    bool CanPlaySoundEffect() const;
    /// Plays `clip` once at `position` when effects are switched on.
    void Play(const std::shared_ptr<zindle::AudioClip>& clip, glm::vec3 position);

    /// Enters `value` under `key` unless the key is taken or the clip absent.
    void Add(const std::string& key, std::shared_ptr<zindle::AudioClip> value);
    std::shared_ptr<zindle::AudioClip> Get(const std::string& key) const;
    /// The music source (the host object's AudioSource), found at the first frame.
    const zindle::Handle<zindle::AudioSource>& Audio() const { return audio; }

    std::string TypeName() const override { return "SoundManager"; }

  protected:
    void Start() override;

  private:
    bool SwitchOn(const char* key) const;
    void StopBacksound();

    zindle::Handle<zindle::AudioSource> audio;
    std::map<std::string, std::shared_ptr<zindle::AudioClip>> sounds;
};

}  // namespace tovrin
