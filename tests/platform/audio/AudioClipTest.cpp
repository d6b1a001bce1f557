// Clips decoded from the two file formats, with no audio device open.

#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/resource/AssetKind.h"
#include "support/GameFixture.h"

namespace tovrin::test {
namespace {

// A path that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are where the platform would translate line ends.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AudioClipTest, OggAndWavDecodeByTheirContent) {
    std::string error;
    auto music = zindle::AudioClip::Decode(
        ReadFile(std::string(TOVRIN_SOURCE_DIR) + "/content/resources/Sound/BackMusic.ogg"),
        "BackMusic", &error);
    ASSERT_TRUE(music) << error;
    EXPECT_EQ(music->frequency(), 22050);
    EXPECT_EQ(music->channels(), 1);
    EXPECT_EQ(music->format(), zindle::SampleFormat::S16);
    EXPECT_NEAR(music->length(), 4.0, 0.01);
    EXPECT_EQ(music->GetName(), "BackMusic");

    // The 0.5 is seconds: at 8000 samples per second the tone holds 4000 samples.
    auto tone = zindle::AudioClip::Decode(SquareWav(0.5), "tone", &error);
    ASSERT_TRUE(tone) << error;
    EXPECT_EQ(tone->frequency(), 8000);
    EXPECT_EQ(tone->samples(), 4000u);

    // The first text carries the Ogg mark with no stream behind it, the second fits neither
    // format. The error is cleared each time so that one left by an earlier decode cannot satisfy
    // the check.
    for (const char* bytes : {"OggS but no stream", "neither"}) {
        error.clear();
        EXPECT_FALSE(zindle::AudioClip::Decode(bytes, "bad", &error)) << bytes;
        EXPECT_FALSE(error.empty());
    }
    // The extension is matched without regard to case.
    EXPECT_EQ(zindle::AssetKindOfFile("Music.OGG"), zindle::AssetKind::AudioClip);
}

}  // namespace
}  // namespace tovrin::test
