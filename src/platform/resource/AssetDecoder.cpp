#include "platform/resource/AssetDecoder.h"

#include <exception>

#include "platform/audio/AudioClip.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/resource/AssetBundle.h"
#include "platform/resource/AssetBundleManifest.h"
#include "platform/resource/AssetKind.h"
#include "platform/resource/Resources.h"
#include "platform/resource/TextAsset.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefile/SceneFile.h"

namespace zindle {
namespace {

std::shared_ptr<Object> DecodeTemplate(const std::string& bytes, const std::string& shown,
                                       AssetResolver& resolver) {
    SceneFileOptions options;
    options.assets = &resolver;
    return SceneFile::LoadTemplate(SceneFile::Parse(bytes, shown), shown, options);
}

std::shared_ptr<Object> DecodeMaterial(std::string name, const std::string& bytes,
                                       const std::string& shown, AssetResolver& resolver,
                                       std::string* error) {
    MaterialDescription description = MaterialDescription::Parse(bytes, shown);
    std::shared_ptr<Texture2D> texture;
    if (!description.texture.IsEmpty()) {
        texture = std::dynamic_pointer_cast<Texture2D>(
            resolver.Resolve(description.texture, typeid(Texture2D)));
        if (!texture) {
            *error = shown + ": texture " + description.texture.Describe() + " not found";
            return nullptr;
        }
    }
    return std::make_shared<Material>(std::move(name), std::move(description), std::move(texture));
}

}  // namespace

std::shared_ptr<Object> LoadedAssetResolver::Resolve(const AssetRef& ref, std::type_index kind) {
    std::optional<AssetKind> wanted = AssetKindOfType(kind);
    if (!wanted || ref.IsEmpty()) return nullptr;
    if (ref.IsResource()) return Resources::Load(ref.resource, *wanted);
    std::string path = AssetBundle::PathForName(ref.bundle);
    if (home_ != nullptr && home_->GetName() == path) return home_->LoadAsset(ref.name, *wanted);
    std::shared_ptr<AssetBundle> bundle = AssetBundle::FindLoaded(path);
    return bundle ? bundle->LoadAsset(ref.name, *wanted) : nullptr;
}

std::optional<AssetRef> LoadedAssetResolver::NameOf(const Object& asset) {
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (auto name = bundle->NameOfLoaded(asset))
            return AssetRef::InBundle(bundle->GetName(), *name);
    }
    return std::nullopt;
}

std::shared_ptr<Object> DecodeAssetFile(std::string_view fileName, std::string bytes,
                                        const std::string& shown, AssetResolver& resolver,
                                        std::string* error) {
    std::string name = AssetNameOfFile(fileName);
    std::string problem;
    std::shared_ptr<Object> asset;
    try {
        switch (AssetKindOfFile(fileName)) {
            case AssetKind::Template:
                asset = DecodeTemplate(bytes, shown, resolver);
                break;
            case AssetKind::Texture:
                asset = Texture2D::DecodePng(bytes, std::move(name), &problem);
                if (!asset) problem = shown + ": " + problem;
                break;
            case AssetKind::AudioClip:
                asset = AudioClip::Decode(bytes, std::move(name), &problem);
                if (!asset) problem = shown + ": " + problem;
                break;
            case AssetKind::Material:
                asset = DecodeMaterial(std::move(name), bytes, shown, resolver, &problem);
                break;
            case AssetKind::Manifest:
                asset = AssetBundleManifest::Parse(bytes, &problem);
                if (!asset) problem = shown + ": " + problem;
                break;
            default:
                asset = std::make_shared<TextAsset>(std::move(name), std::move(bytes));
                break;
        }
    } catch (const std::exception& failure) {
        // Scene and material file errors already start with the file's name.
        problem = failure.what();
        asset = nullptr;
    }
    if (!asset && error) *error = problem;
    return asset;
}

}  // namespace zindle
