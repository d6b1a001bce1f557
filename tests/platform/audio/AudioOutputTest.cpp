// What the mixer actually outputs, heard through SDL's "disk" audio driver, which writes the mixed
// samples to a file. The device runs on its own thread in real time (here sped up), so these
// tests wait for the file to grow by whole device buffers instead of stepping frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/StoredSettings.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

namespace fs = std::filesystem;

// One device buffer: 1024 stereo frames of 16-bit samples.
constexpr std::uintmax_t kBuffer = 1024 * 2 * 2;

class AudioOutputTest : public ::testing::Test {
  protected:
    AudioOutputTest() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        zindle::StoredSettings::Install(
            engine, std::make_unique<zindle::StoredSettings>(folder.Path() / "s.json"));
        engine.SetService(std::make_unique<zindle::AudioSystem>(false));
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        clip = zindle::AudioClip::DecodeWav(SquareWav(2.0), "tone");
    }
    ~AudioOutputTest() override { engine.GetScene().DestroyAll(); }

    /// Waits until the device has written `buffers` more buffers, then tells whether the last
    /// of them holds any sound. The buffers before it may have been mixed before the change.
    bool NextBufferHasSound(int buffers = 3) {
        const auto start = fs::file_size(output);
        const auto wanted = start + kBuffer * static_cast<std::uintmax_t>(buffers);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (fs::file_size(output) < wanted + kBuffer) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the audio device stopped writing";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ifstream file(output, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(wanted));
        std::string bytes(kBuffer, '\0');
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto sample =
                static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (sample > 64 || sample < -64) return true;
        }
        return false;
    }

    TempDir folder;
    std::string output = (folder.Path() / "mix.raw").string();
    zindle::Engine engine;
    std::shared_ptr<zindle::AudioClip> clip;
};

TEST_F(AudioOutputTest, PlayingMusicIsHeardAndPausedMusicIsSilent) {
    ASSERT_TRUE(engine.Service<zindle::AudioSystem>().HasDevice());
    ASSERT_TRUE(clip);
    EXPECT_FALSE(NextBufferHasSound()) << "nothing plays yet";
    auto source = zindle::SceneObject::Create("Music")->AddComponent<zindle::AudioSource>();
    source->setClip(clip);
    source->setLoop(true);
    source->Play();
    EXPECT_TRUE(NextBufferHasSound());
    source->Pause();
    EXPECT_FALSE(NextBufferHasSound());
    source->UnPause();
    EXPECT_TRUE(NextBufferHasSound());
    source->Stop();
    EXPECT_FALSE(NextBufferHasSound());
}

TEST_F(AudioOutputTest, AnEffectSwitchedOffIsNotMixed) {
    auto sound = zindle::SceneObject::Create("GameManager")->AddComponent<SoundManager>();
    zindle::StoredSettings::Of(engine).SetInt(SoundManager::SoundEffectKey, 0);
    sound->Play(clip, {0, 0, 0});
    EXPECT_FALSE(NextBufferHasSound());
    zindle::StoredSettings::Of(engine).SetInt(SoundManager::SoundEffectKey, 1);
    sound->Play(clip, {0, 0, 0});
    EXPECT_TRUE(NextBufferHasSound());
}

}  // namespace
}  // namespace tovrin::test
