#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <optional>
#include <stdexcept>

namespace zindle {
namespace {

std::optional<SampleFormat> FormatOf(SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_U8:
            return SampleFormat::U8;
        case AUDIO_S16LSB:
            return SampleFormat::S16;
        case AUDIO_S32LSB:
            return SampleFormat::S32;
        case AUDIO_F32LSB:
            return SampleFormat::F32;
        default:
            return std::nullopt;
    }
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

int BytesPerSample(SampleFormat format) {
    switch (format) {
        case SampleFormat::U8:
            return 1;
        case SampleFormat::S16:
            return 2;
        case SampleFormat::S32:
        case SampleFormat::F32:
            return 4;
    }
    return 1;
}

AudioClip::AudioClip(std::string name, int frequency, int channels, SampleFormat format,
                     std::vector<std::uint8_t> data)
    : frequency_(frequency), channels_(channels), format_(format), data_(std::move(data)) {
    if (frequency < 1 || channels < 1)
        throw std::invalid_argument("AudioClip: frequency and channels must be at least 1");
    if (data_.size() % (static_cast<std::size_t>(channels) * BytesPerSample(format)) != 0)
        throw std::invalid_argument("AudioClip: the data ends inside a sample frame");
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::string_view bytes, std::string name,
                                                std::string* error) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wavFormat, &buffer, &length)) {
        SetError(error, std::string("not a WAV sound: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> data(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    std::optional<SampleFormat> format = FormatOf(wavFormat.format);
    if (!format || wavFormat.channels < 1 || wavFormat.freq < 1) {
        SetError(error, "unsupported WAV sample format");
        return nullptr;
    }
    // A damaged file may end inside a frame; the whole frames are the sound.
    std::size_t frame = static_cast<std::size_t>(wavFormat.channels) * BytesPerSample(*format);
    data.resize(data.size() - data.size() % frame);
    return std::make_shared<AudioClip>(std::move(name), wavFormat.freq, wavFormat.channels, *format,
                                       std::move(data));
}

std::size_t AudioClip::samples() const {
    return data_.size() / (static_cast<std::size_t>(channels_) * BytesPerSample(format_));
}

double AudioClip::length() const {
    return static_cast<double>(samples()) / frequency_;
}

}  // namespace zindle
