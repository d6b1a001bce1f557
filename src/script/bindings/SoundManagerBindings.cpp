// SoundManager for scripts.

#include "assets/SoundManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// The methods are bound directly by member pointer, so scripts pass the same parameters as native
// callers.
void RegisterSoundManager(ScriptHost& host) {
    using S = SoundManager;
    // Changing a signature in SoundManager changes the script call too, and a second overload of a
    // bound method would make its pointer ambiguous here.
    host.Module(zindle::lua::kFrameworkModule)
        .Class<S>("SoundManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("PlaySound", &S::PlaySound)
        .Method("LoadAudioClip", &S::LoadAudioClip)
        .Method("AsyLoadAudioClip", &S::AsyLoadAudioClip)
        .Method("CanPlayBackSound", &S::CanPlayBackSound)
        .Method("PlayBacksound", &S::PlayBacksound)
        .Method("PauseBacksound", &S::PauseBacksound)
        .Method("UnPauseBacksound", &S::UnPauseBacksound)
        .Method("CanPlaySoundEffect", &S::CanPlaySoundEffect)
        .Method("Play", &S::Play);
}

}  // namespace tovrin::bindings
