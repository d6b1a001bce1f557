/*
 * Turns WAV or Ogg Vorbis bytes into interleaved PCM held in memory. Decode looks at the first
 * bytes and hands over to SDL or to vorbisfile, which reads through the memory callbacks below.
 * Both paths cut the result to whole frames before constructing the clip, because the constructor
 * throws on a partial one. Sample count and duration are then derived from the data size.
 */
#include "platform/audio/AudioClip.h"

#include "platform/base/ErrorOut.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include <optional>
#include <stdexcept>

namespace zindle {
namespace {

// Accepts the four layouts SampleFormat can express; others, such as big-endian or unsigned 16-bit
// samples, give nullopt and the caller reports them.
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

// Reading an Ogg stream out of memory.
struct MemoryStream {
    // A view only: the encoded bytes must outlive the stream.
    std::string_view bytes;
    // Stays within 0 … bytes.size(), so the subtraction in ReadMemory cannot wrap around.
    std::size_t at = 0;
};

// Follows fread: returns whole items, and 0 at the end. With 10 bytes and `at` at 8, a request for
// 4 items of 1 byte copies 2 and returns 2.
std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    const std::size_t wanted = size * count;
    const std::size_t given = std::min(wanted, stream.bytes.size() - stream.at);
    std::memcpy(into, stream.bytes.data() + stream.at, given);
    stream.at += given;
    return size == 0 ? 0 : given / size;
}

// Follows fseek: 0 on success, -1 for a target outside the data, which leaves the position
// unchanged. SEEK_SET keeps the base at 0, and the position just past the last byte is allowed.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& stream = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream.at);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(stream.bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(stream.bytes.size())) return -1;
    stream.at = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->at);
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
    // Checked before the frame size is used, since zero channels would make the remainder below
    // divide by zero.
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
    // The argument 1 makes SDL close `source` itself, on failure too, so it is not closed here.
    if (!SDL_LoadWAV_RW(source, 1, &wavFormat, &buffer, &length)) {
        SetError(error, std::string("not a WAV sound: ") + SDL_GetError());
        return nullptr;
    }
    // SDL allocated the buffer, so the samples are copied out and the buffer goes back through
    // SDL_FreeWAV before any later return.
    std::vector<std::uint8_t> data(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    std::optional<SampleFormat> format = FormatOf(wavFormat.format);
    // Rejecting these here keeps `frame` above zero and the constructor from throwing.
    if (!format || wavFormat.channels < 1 || wavFormat.freq < 1) {
        SetError(error, "unsupported WAV sample format");
        return nullptr;
    }
    // A damaged file may end inside a frame; the whole frames are the sound.
    std::size_t frame = static_cast<std::size_t>(wavFormat.channels) * BytesPerSample(*format);
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes are cut to 8.
    data.resize(data.size() - data.size() % frame);
    return std::make_shared<AudioClip>(std::move(name), wavFormat.freq, wavFormat.channels, *format,
                                       std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(std::string_view bytes, std::string name,
                                                std::string* error) {
    MemoryStream stream{bytes};
    OggVorbis_File file;
    // There is no close callback: the stream is a local that merely views the caller's bytes.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        SetError(error, "not an Ogg Vorbis sound");
        return nullptr;
    }
    // The info belongs to `file`, so channels and rate are copied before ov_clear releases it.
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    const int frequency = info ? static_cast<int>(info->rate) : 0;
    std::vector<std::uint8_t> data;
    char buffer[8192];
    int section = 0;
    long got = 0;
    // Little-endian, signed, 16-bit words.
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    // Runs after the loop whether it ended with 0, the end of the stream, or with a negative error
    // code.
    ov_clear(&file);
    // A read error discards the whole sound, including the part already decoded.
    if (got < 0 || channels < 1 || frequency < 1) {
        SetError(error, "a damaged Ogg Vorbis sound");
        return nullptr;
    }
    const std::size_t frame = static_cast<std::size_t>(channels) * 2;
    data.resize(data.size() - data.size() % frame);
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, SampleFormat::S16,
                                       std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, std::string name,
                                             std::string* error) {
    // Every Ogg page begins with these four characters. Anything else goes to the WAV decoder,
    // whose error is then the one reported.
    if (bytes.starts_with("OggS")) return DecodeOgg(bytes, std::move(name), error);
    return DecodeWav(bytes, std::move(name), error);
}

// The division is exact, because the constructor accepts whole frames only. 176400 bytes of 16-bit
// stereo are 44100 frames.
std::size_t AudioClip::samples() const {
    return data_.size() / (static_cast<std::size_t>(channels_) * BytesPerSample(format_));
}

// The conversion to double comes before the division: 22050 frames at 44100 Hz last 0.5 seconds,
// where integers would give 0.
double AudioClip::length() const {
    return static_cast<double>(samples()) / frequency_;
}

}  // namespace zindle
