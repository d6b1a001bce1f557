#pragma once
// Small asset files made in memory for tests, and a content tree packed with the real packer.

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pack/Packer.h"
#include "platform/audio/AudioClip.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "support/TempDir.h"

namespace tovrin::test {

/// A width x height PNG of one colour.
inline std::string SolidPng(int width, int height, zindle::Rgba8 colour) {
    std::vector<zindle::Rgba8> pixels(static_cast<std::size_t>(width) * height, colour);
    return zindle::Texture2D("solid", width, height, std::move(pixels)).EncodeToPng();
}

/// A 16-bit PCM WAV file of `frames` sample frames, every sample `value`.
inline std::string PcmWav(int frequency, int channels, int frames, std::int16_t value = 1000) {
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * 2);
    std::string wav = "RIFF";
    le(wav, 36 + dataSize, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);  // PCM
    le(wav, static_cast<std::uint32_t>(channels), 2);
    le(wav, static_cast<std::uint32_t>(frequency), 4);
    le(wav, static_cast<std::uint32_t>(frequency * channels * 2), 4);
    le(wav, static_cast<std::uint32_t>(channels * 2), 2);
    le(wav, 16, 2);
    wav += "data";
    le(wav, dataSize, 4);
    for (int i = 0; i < frames * channels; ++i) le(wav, static_cast<std::uint16_t>(value), 2);
    return wav;
}

/// A component whose fields hold assets, registered once as "AssetTests.Holder" in the global
/// registry, which templates in bundles are built with.
class AssetHolder : public zindle::Component {
  public:
    std::shared_ptr<zindle::Sprite> sprite;
    std::shared_ptr<zindle::Texture2D> texture;
    std::shared_ptr<zindle::AudioClip> clip;
    std::shared_ptr<zindle::Material> material;
    zindle::Handle<zindle::SceneObject> prefab;  // a template asset

    static void Register() {
        auto& registry = zindle::ComponentRegistry::Global();
        if (registry.Find("AssetTests.Holder")) return;
        registry.Register<AssetHolder>("AssetTests.Holder")
            .Field("sprite", &AssetHolder::sprite)
            .Field("texture", &AssetHolder::texture)
            .Field("clip", &AssetHolder::clip)
            .Field("material", &AssetHolder::material)
            .Field("prefab", &AssetHolder::prefab);
    }

  protected:
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
};

/// A template file: one root named `name` with an AssetHolder whose `field` names `asset`
/// (a JSON asset form), and one child "Child".
inline std::string HolderPrefab(const std::string& name, const std::string& field,
                                const std::string& asset) {
    return "{\"objects\": [{\"name\": \"" + name +
           "\", \"components\": [{\"type\": \"AssetTests.Holder\", \"fields\": {\"" + field +
           "\": " + asset + "}}], \"children\": [{\"name\": \"Child\"}]}]}\n";
}

/// A content source tree under `dir`/src, packed into `dir`/out by the real packer.
class PackedContent {
  public:
    explicit PackedContent(const TempDir& dir) : dir_(dir) {}

    void Add(const std::string& path, const std::string& bytes) { files_[path] = bytes; }
    /// Writes the files and packs them; throws PackError when the packer refuses.
    void Pack() {
        for (const auto& [path, bytes] : files_) dir_.Write("src/" + path, bytes);
        pack::Packer::Standard(dir_.Path() / "src", Out(), notes).Run();
    }
    std::filesystem::path Out() const { return dir_.Path() / "out"; }
    std::filesystem::path StreamingAssets() const { return Out() / "StreamingAssets"; }
    /// "file://" + the path of a packed bundle.
    std::string Address(const std::string& bundle) const {
        return "file://" + (StreamingAssets() / bundle).string();
    }

    std::ostringstream notes;

  private:
    const TempDir& dir_;
    std::map<std::string, std::string> files_;
};

}  // namespace tovrin::test
