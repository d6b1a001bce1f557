/*
 * Works out from a file name what an asset is called and which kind it holds, and decides whether
 * that kind satisfies a request. The name is what precedes the first dot, while the kind comes
 * from the end, so the two are found independently. Only the lookup by C++ type needs the decoder
 * table.
 */
#include "platform/resource/AssetKind.h"

#include <algorithm>
#include <cctype>

#include "platform/resource/AssetDecoder.h"

namespace zindle {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // Without this check the iterator below would start before the beginning of `text`.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        // The casts matter because std::tolower is undefined for negative char values other than
        // EOF.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Any:
            return "Any";
        case AssetKind::Template:
            return "Template";
        case AssetKind::Texture:
            return "Texture";
        case AssetKind::Sprite:
            return "Sprite";
        case AssetKind::Material:
            return "Material";
        case AssetKind::AudioClip:
            return "AudioClip";
        case AssetKind::Text:
            return "Text";
        case AssetKind::Manifest:
            return "Manifest";
        case AssetKind::AnimationClip:
            return "AnimationClip";
        case AssetKind::AnimatorController:
            return "AnimatorController";
        case AssetKind::SkeletonData:
            return "SkeletonData";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "?";
}

AssetKind AssetKindOfFile(std::string_view fileName) {
    if (EndsWithIgnoringCase(fileName, ".prefab.json")) return AssetKind::Template;
    if (EndsWithIgnoringCase(fileName, ".mat.json")) return AssetKind::Material;
    if (EndsWithIgnoringCase(fileName, ".manifest.json")) return AssetKind::Manifest;
    if (EndsWithIgnoringCase(fileName, ".anim.json")) return AssetKind::AnimationClip;
    if (EndsWithIgnoringCase(fileName, ".controller.json")) return AssetKind::AnimatorController;
    if (EndsWithIgnoringCase(fileName, ".skel.json")) return AssetKind::SkeletonData;
    if (EndsWithIgnoringCase(fileName, ".png")) return AssetKind::Texture;
    if (EndsWithIgnoringCase(fileName, ".wav") || EndsWithIgnoringCase(fileName, ".ogg"))
        return AssetKind::AudioClip;
    // A plain ".json" ending lands here too: "items.json" is Text, as is "dot.png.json", because
    // only the end counts.
    return AssetKind::Text;
}

// Not symmetric: a Sprite request accepts a Texture file, but a Texture request does not accept
// Sprite.
bool AssetKindServes(AssetKind requested, AssetKind file) {
    if (requested == AssetKind::Any) return true;
    if (requested == AssetKind::Sprite) return file == AssetKind::Texture;
    return requested == file;
}

// With no dot, find returns npos and the whole name is kept. Folders stay in the name:
// "ui/Bag.prefab.json" gives "ui/Bag".
std::string AssetNameOfFile(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.find('.')));
}

std::optional<AssetKind> AssetKindOfType(std::type_index type) {
    return AssetDecoders::Global().KindOfType(type);
}

}  // namespace zindle
