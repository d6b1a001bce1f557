#pragma once
// Module audio: clips and listeners; registers the audio clip kind. Uses resource, scene and
// base.
//
// A sound in memory as PCM samples, decoded once when the clip is loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace zindle {

/// How one sample is stored; all little-endian, channels interleaved.
enum class SampleFormat { U8, S16, S32, F32 };

/// Bytes per sample of one channel.
int BytesPerSample(SampleFormat format);

class AudioClip : public Object {
  public:
    /// `data` holds whole frames (channels * BytesPerSample(format) bytes each). Throws
    /// std::invalid_argument for a frequency or channel count below 1 or a partial frame.
    AudioClip(std::string name, int frequency, int channels, SampleFormat format,
              std::vector<std::uint8_t> data);

    /// Decodes WAV bytes (PCM of 8, 16 or 32 bits, or 32-bit float; SDL's decoder also takes its
    /// compressed WAV variants, which arrive as 16-bit). Returns nullptr and sets `*error` (when
    /// given) if the bytes are not such a WAV file. Needs no audio device.
    static std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, std::string name,
                                                std::string* error = nullptr);

    /// Decodes Ogg Vorbis bytes into 16-bit samples. Returns nullptr and sets `*error` (when
    /// given) if the bytes are not such a stream. Needs no audio device.
    static std::shared_ptr<AudioClip> DecodeOgg(std::string_view bytes, std::string name,
                                                std::string* error = nullptr);
    /// DecodeOgg for bytes that start as an Ogg stream, DecodeWav otherwise.
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, std::string name,
                                             std::string* error = nullptr);

    /// Sample frames per second.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    /// Sample frames (one sample of every channel).
    std::size_t samples() const;
    /// Duration in seconds.
    double length() const;
    /// The interleaved samples.
    const std::vector<std::uint8_t>& Data() const { return data_; }

  private:
    int frequency_;
    int channels_;
    SampleFormat format_;
    std::vector<std::uint8_t> data_;
};

}  // namespace zindle
