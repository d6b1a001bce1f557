/*
 * Loads the SDL_mixer shared library at run time and fills a table of its functions, which the
 * audio system calls through. LoadedMixer builds the table on its first call and then hands out
 * the same one.
 */
#include "platform/audio/internal/MixerLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace zindle {

namespace {

MixerLibrary Load() {
    // Kept for the process: its mixing runs on SDL's audio thread.
    static const SharedLibrary library(ZINDLE_MIXER_SONAME);
    MixerLibrary mixer{};
    // The pointer's type comes from the header but the name is a plain string, so both must mean
    // the same function.
    library.Bind(mixer.openAudio, "Mix_OpenAudio");
    library.Bind(mixer.closeAudio, "Mix_CloseAudio");
    library.Bind(mixer.querySpec, "Mix_QuerySpec");
    library.Bind(mixer.allocateChannels, "Mix_AllocateChannels");
    library.Bind(mixer.quickLoadRaw, "Mix_QuickLoad_RAW");
    library.Bind(mixer.freeChunk, "Mix_FreeChunk");
    library.Bind(mixer.playChannelTimed, "Mix_PlayChannelTimed");
    library.Bind(mixer.haltChannel, "Mix_HaltChannel");
    library.Bind(mixer.playing, "Mix_Playing");
    library.Bind(mixer.getChunk, "Mix_GetChunk");
    library.Bind(mixer.pause, "Mix_Pause");
    library.Bind(mixer.paused, "Mix_Paused");
    library.Bind(mixer.resume, "Mix_Resume");
    library.Bind(mixer.volume, "Mix_Volume");
    return mixer;
}

}  // namespace

const MixerLibrary& LoadedMixer() {
    static const MixerLibrary mixer = Load();
    return mixer;
}

}  // namespace zindle
