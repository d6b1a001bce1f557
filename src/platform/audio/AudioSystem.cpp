/*
 * Plays clips through SDL_mixer on the audio device of one engine. The constructor opens the
 * device and sets mixer_ as its last step, so a null mixer_ marks a silent system, and playback
 * calls check it first. Play has ChunkOf convert the clip to the device's format, or reuse an
 * earlier conversion, and returns a channel number that the other calls take. The mixer reads the
 * converted samples in place, so a chunk has to outlive its playback.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/internal/MixerLibrary.h"
#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"
#include "platform/scene/Engine.h"

namespace zindle {

namespace {

// These are what is asked of the device; at this rate 1024 frames last about 23 ms.
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
/// Headless, SDL's silent device sleeps one buffer per turn and closing waits for the turn to
/// end: a short buffer lets the process leave within a few milliseconds.
constexpr int kHeadlessBufferFrames = 64;
// Sounds that can play at once; with all 32 channels busy, Play returns -1.
constexpr int kMixChannels = 32;

SDL_AudioFormat SdlFormat(SampleFormat format) {
    switch (format) {
        case SampleFormat::U8:
            return AUDIO_U8;
        case SampleFormat::S16:
            return AUDIO_S16LSB;
        case SampleFormat::S32:
            return AUDIO_S32LSB;
        case SampleFormat::F32:
            return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

// Rounds to the mixer's whole steps of 0 to 128: 0.7 gives 89.6 + 0.5, cut to 90. The clamp also
// keeps negative values out, which Mix_Volume takes as a query and not as a setting.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

// A clip converted to the device's format; the mixer plays from `samples`, which it does not own.
struct AudioSystem::Chunk {
    const MixerLibrary* mixer;
    // Weak, so that a cached conversion does not keep its clip alive, and so that a dead clip can
    // be told from a new one at the same address.
    std::weak_ptr<AudioClip> clip;
    std::vector<std::uint8_t> samples;
    Mix_Chunk* chunk = nullptr;
    explicit Chunk(const MixerLibrary& mixer) : mixer(&mixer) {}
    // The mixer's chunk goes first, while the samples it points to still exist; members are
    // destroyed after this body.
    ~Chunk() {
        if (chunk) mixer->freeChunk(chunk);
    }
};

AudioSystem& AudioSystem::Install(Engine& engine, bool headless) {
    // `headless` counts only for the call that creates the system.
    if (!engine.HasService<AudioSystem>())
        engine.SetService(std::make_unique<AudioSystem>(headless));
    return engine.Service<AudioSystem>();
}

AudioSystem* AudioSystem::current() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    return engine.HasService<AudioSystem>() ? &engine.Service<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem(bool headless) {
    // A headless run has nobody to listen: SDL's silent device, unless the environment names one.
    if (headless && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The host owns SIGINT and SIGTERM: SDL's handlers would turn them into an event that a run
    // without a window never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() +
                     "); the game goes on silent");
        return;
    }
    const MixerLibrary* mixer = nullptr;
    try {
        mixer = &LoadedMixer();
    } catch (const SharedLibraryError& error) {
        Log::Warning(std::string("Audio: no mixer (") + error.what() +
                     "); the game goes on silent");
        // Each failure after SDL_InitSubSystem gives the audio subsystem back here, since the
        // destructor does nothing while mixer_ is null.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (mixer->openAudio(kFrequency, AUDIO_S16SYS, kChannels,
                         headless ? kHeadlessBufferFrames : kBufferFrames) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() +
                     "); the game goes on silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may have settled on other values than those requested, and ChunkOf must convert
    // to the real ones.
    mixer->querySpec(&frequency_, &format_, &channels_);
    mixer->allocateChannels(kMixChannels);
    mixer_ = mixer;
}

AudioSystem::~AudioSystem() {
    if (!mixer_) return;
    // The order matters: playback stops before the samples are freed, and the chunks are freed
    // while the mixer is still open.
    mixer_->haltChannel(-1);
    chunks_.clear();
    mixer_->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem::Chunk* AudioSystem::ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    // Forget the chunks of clips that are gone, unless a channel still plays them.
    std::erase_if(chunks_, [this](const auto& entry) {
        if (!entry.second->clip.expired()) return false;
        for (int channel = 0; channel < kMixChannels; ++channel)
            if (mixer_->playing(channel) && mixer_->getChunk(channel) == entry.second->chunk)
                return false;
        return true;
    });
    auto found = chunks_.find(clip.get());
    // The map is keyed by address, and a new clip can get the address of a dead one whose chunk
    // was kept because it still plays. The expired check stops the new clip from getting the old
    // sound.
    if (found != chunks_.end() && !found->second->clip.expired()) return found->second.get();
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, SdlFormat(clip->format()), static_cast<Uint8>(clip->channels()),
                          clip->frequency(), format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
        Log::Error("Audio: cannot convert the clip " + clip->GetName() + ": " + SDL_GetError());
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>(*mixer_);
    chunk->clip = clip;
    const auto& data = clip->Data();
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input. The clip's own data stays untouched.
    chunk->samples.resize(data.size() * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(chunk->samples.data(), data.data(), data.size());
    convert.buf = chunk->samples.data();
    convert.len = static_cast<int>(data.size());
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        Log::Error("Audio: cannot convert the clip " + clip->GetName() + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is set only by a conversion; without one the input length stands. Going from 22050
    // Hz mono to 44100 Hz stereo in the same sample format, 1000 bytes become about 4000.
    const int length = convert.needed ? convert.len_cvt : convert.len;
    chunk->samples.resize(static_cast<std::size_t>(length));
    // The mixer keeps this pointer without copying, so `samples` must not be resized from here on.
    // Moving the unique_ptr into the map leaves the buffer where it is.
    chunk->chunk = mixer_->quickLoadRaw(chunk->samples.data(), static_cast<Uint32>(length));
    if (!chunk->chunk) return nullptr;
    Chunk* made = chunk.get();
    chunks_[clip.get()] = std::move(chunk);
    return made;
}

int AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!mixer_ || !clip || clip->Data().empty()) return -1;
    Chunk* chunk = ChunkOf(clip);
    if (!chunk) return -1;
    // The first -1 picks a free channel, the loop count -1 repeats forever while 0 plays once, and
    // the last -1 sets no time limit.
    const int channel = mixer_->playChannelTimed(-1, chunk->chunk, loop ? -1 : 0, -1);
    if (channel < 0) return -1;
    // A channel keeps its volume from the sound before, so it is set for each new one.
    mixer_->volume(channel, MixVolume(volume));
    return channel;
}

bool AudioSystem::IsPlaying(int channel, const AudioClip& clip) const {
    if (!mixer_ || channel < 0) return false;
    auto found = chunks_.find(&clip);
    if (found == chunks_.end()) return false;
    // Channel numbers are reused, so a busy channel is not enough: it must also hold this clip's
    // chunk.
    return mixer_->playing(channel) != 0 && mixer_->getChunk(channel) == found->second->chunk;
}

bool AudioSystem::IsPaused(int channel) const {
    return mixer_ && channel >= 0 && mixer_->paused(channel) != 0;
}

void AudioSystem::Pause(int channel) {
    // To the mixer, channel -1 means all channels. The check keeps a source that holds no channel
    // from pausing everyone's sound; Resume, Stop and SetVolume rely on the same check.
    if (mixer_ && channel >= 0) mixer_->pause(channel);
}

void AudioSystem::Resume(int channel) {
    if (mixer_ && channel >= 0) mixer_->resume(channel);
}

void AudioSystem::Stop(int channel) {
    if (mixer_ && channel >= 0) mixer_->haltChannel(channel);
}

void AudioSystem::SetVolume(int channel, float volume) {
    if (mixer_ && channel >= 0) mixer_->volume(channel, MixVolume(volume));
}

}  // namespace zindle
