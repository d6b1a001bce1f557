#pragma once
// The functions of SDL_mixer the audio system calls, looked up once an audio device has opened:
// a run without one (no sound card, or no driver) maps neither the mixer nor its decoders and
// synthesiser, which pull in two dozen libraries more.

#include <SDL_mixer.h>

namespace zindle {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_QuerySpec) querySpec;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_GetChunk) getChunk;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Paused) paused;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Volume) volume;
};

/// Loads SDL_mixer once per process; throws SharedLibraryError (and tries again on the next
/// call) when it cannot be loaded.
const MixerLibrary& LoadedMixer();

}  // namespace zindle
