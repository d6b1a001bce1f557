#pragma once
// The audio output of one engine: the mixer on SDL's audio device, and the clips it has made
// ready for playing. Without a device the engine plays nothing and says so once.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zindle {

class AudioClip;
class Engine;
struct MixerLibrary;

/// An engine service (Install). Channels are the mixer's voices; a source holds one while it
/// plays. Main thread only; the mixing itself runs on SDL's audio thread.
class AudioSystem {
  public:
    /// Opens the audio device (headless runs use SDL's "dummy" driver unless SDL_AUDIODRIVER
    /// names another, e.g. "disk" in tests) and installs the system in `engine`, or returns the
    /// one installed. When no device opens it logs one warning and stays silent.
    static AudioSystem& Install(Engine& engine, bool headless);
    /// The current engine's audio system, or null when none is installed.
    static AudioSystem* current();

    explicit AudioSystem(bool headless);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Whether a device is open (false: everything plays silently).
    bool HasDevice() const { return mixer_ != nullptr; }

    /// Starts `clip` on a free channel at `volume` (0 to 1), looping when asked; returns the
    /// channel, or -1 when nothing plays (no device, no free channel, an empty clip).
    int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    /// For a channel Play returned: whether it still plays `clip` (paused counts as playing).
    bool IsPlaying(int channel, const AudioClip& clip) const;
    bool IsPaused(int channel) const;
    void Pause(int channel);
    void Resume(int channel);
    void Stop(int channel);
    void SetVolume(int channel, float volume);

  private:
    struct Chunk;
    Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip);

    // Set once the device is open; the mixer library is loaded only then.
    const MixerLibrary* mixer_ = nullptr;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace zindle
