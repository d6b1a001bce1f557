// The engine's audio source: music and one-shot sounds.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Binds AudioSource as a Behaviour that scripts can construct. Scripts may assign clip, loop and
// volume, but isPlaying only reports; playback is controlled through Play, Pause, UnPause and
// Stop.
void RegisterAudioSource(ScriptHost& host) {
    using zindle::AudioSource;
    host.Module(zindle::lua::kEngineModule)
        .Class<AudioSource>("AudioSource")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Property("clip", &AudioSource::clip, &AudioSource::setClip)
        .Property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .Property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop)
        .StaticMethod("PlayClipAtPoint",
                      [](const std::shared_ptr<zindle::AudioClip>& clip, glm::vec3 position) {
                          // This overload needs a lambda because a function pointer does not carry
                          // default arguments: the binding below takes the full parameter list,
                          // and this one lets scripts stop after the position.
                          AudioSource::PlayClipAtPoint(clip, position);
                      })
        .StaticMethod("PlayClipAtPoint", &AudioSource::PlayClipAtPoint);
}

}  // namespace tovrin::bindings
