// Assets and where they come from: the packaged resources and asset bundles. Loaded assets are
// owned by their source (the resources pool, the bundle); scripts hold them weakly, so an asset
// reads as nil once its bundle is unloaded with its objects.
//
// Asset kinds are named as the engine names them ("Template", "Texture", "Sprite", "Material",
// "AudioClip", "Text", "Manifest", "Any") or by the bound class of the asset ("SceneObject",
// "Texture2D", "TextAsset", "AssetBundleManifest").

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "platform/resource/AssetBundle.h"
#include "platform/resource/AssetBundleRequest.h"
#include "platform/resource/AssetKind.h"
#include "platform/resource/Resources.h"
#include "platform/resource/TextAsset.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::AssetBundle;
using zindle::AssetKind;
using zindle::Object;

// Maps a kind name from a script to the native kind, trying the engine's own names first and the
// bound class names second. The match is exact and respects case, so "Texture" and "Texture2D"
// both give AssetKind::Texture while "texture2d" is refused.
AssetKind KindNamed(const std::string& name) {
    // The list is written out by hand: a kind added to the enum stays unknown to scripts until it
    // is added here as well.
    for (AssetKind kind :
         {AssetKind::Any, AssetKind::Template, AssetKind::Texture, AssetKind::Sprite,
          AssetKind::Material, AssetKind::AudioClip, AssetKind::Text, AssetKind::Manifest,
          AssetKind::AnimationClip, AssetKind::AnimatorController, AssetKind::SkeletonData}) {
        if (name == zindle::AssetKindName(kind)) return kind;
    }
    // These cover the classes whose bound name differs from the name of their kind. Sprite,
    // Material and AudioClip need no line, since both names agree.
    if (name == "SceneObject") return AssetKind::Template;
    if (name == "Texture2D") return AssetKind::Texture;
    if (name == "TextAsset") return AssetKind::Text;
    if (name == "AssetBundleManifest") return AssetKind::Manifest;
    // An unknown name raises an error instead of falling back to Any, so a misspelled kind does
    // not quietly load an asset of another type.
    throw zindle::lua::ArgumentError("unknown asset kind " + name);
}

// Registers the places assets are loaded from. Each load comes with and without a kind; the form
// without one leaves the choice to the native call.
void RegisterSources(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    module.Class<zindle::Resources>("Resources")
        .StaticMethod("Load", [](const std::string& path) { return zindle::Resources::Load(path); })
        .StaticMethod("Load",
                      [](const std::string& path, const std::string& kind) {
                          // KindNamed runs before the load, so a bad kind name throws without
                          // touching the resources.
                          return zindle::Resources::Load(path, KindNamed(kind));
                      })
        .StaticMethod("UnloadUnusedAssets", [] {
            // The native result is passed back to the script as an integer.
            return static_cast<std::int64_t>(zindle::Resources::UnloadUnusedAssets());
        });
    // No constructor is registered, so a script has to be given a bundle before it can load from
    // one.
    module.Class<AssetBundle>("AssetBundle")
        .Base<Object>()
        .Method("LoadAsset",
                [](AssetBundle& bundle, const std::string& name) { return bundle.LoadAsset(name); })
        .Method("LoadAsset",
                [](AssetBundle& bundle, const std::string& name, const std::string& kind) {
                    return bundle.LoadAsset(name, KindNamed(kind));
                })
        .Method("LoadAssetAsync",
                [](AssetBundle& bundle, const std::string& name) {
                    return bundle.LoadAssetAsync(name);
                })
        .Method("LoadAssetAsync",
                [](AssetBundle& bundle, const std::string& name, const std::string& kind) {
                    // The kind is resolved now, not when the request completes: a wrong name fails
                    // at the call, and no request is created.
                    return bundle.LoadAssetAsync(name, KindNamed(kind));
                })
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("Contains", [](const AssetBundle& bundle,
                               const std::string& name) { return bundle.Contains(name); })
        .Method("Unload", &AssetBundle::Unload);
    // Waitable with coroutine.www, as every asynchronous operation.
    module.Class<zindle::AssetBundleRequest>("AssetBundleRequest")
        .Base<zindle::AsyncOperation>()
        .ReadOnly("assetName", &zindle::AssetBundleRequest::assetName)
        .ReadOnly("asset", &zindle::AssetBundleRequest::asset);
}

// Registers the asset classes themselves. None has a constructor here, and apart from Material
// their members are read-only, so scripts can inspect a loaded asset but not alter it through
// these bindings.
void RegisterAssetKinds(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    module.Class<zindle::Texture2D>("Texture2D")
        .Base<Object>()
        .ReadOnly("width", &zindle::Texture2D::width)
        .ReadOnly("height", &zindle::Texture2D::height);
    module.Class<zindle::Sprite>("Sprite")
        .Base<Object>()
        .ReadOnly("texture", &zindle::Sprite::texture)
        .ReadOnly("rect", &zindle::Sprite::rect)
        .ReadOnly("pivot", &zindle::Sprite::pivot)
        .ReadOnly("pixelsPerUnit", &zindle::Sprite::pixelsPerUnit);
    using zindle::Material;
    // The one asset class with writable members. The shader is set by its name, unlike
    // mainTexture, which goes through the native getter and setter directly.
    module.Class<Material>("Material")
        .Base<Object>()
        .Property(
            "shader", [](const Material& material) { return material.shader(); },
            [](Material& material, const std::string& shader) { material.setShader(shader); })
        .Property("color", &Material::color, &Material::setColor)
        .Property("mainTexture", &Material::mainTexture, &Material::setMainTexture);
    module.Class<zindle::AudioClip>("AudioClip")
        .Base<Object>()
        .ReadOnly("length", &zindle::AudioClip::length)
        .ReadOnly("frequency", &zindle::AudioClip::frequency)
        .ReadOnly("channels", &zindle::AudioClip::channels)
        .ReadOnly("samples", [](const zindle::AudioClip& clip) {
            // Cast to the script's integer type, so the count arrives as a whole number.
            return static_cast<std::int64_t>(clip.samples());
        });
    module.Class<zindle::TextAsset>("TextAsset")
        .Base<Object>()
        .ReadOnly("text", &zindle::TextAsset::text)
        .ReadOnly("bytes", [](const zindle::TextAsset& asset) {
            // Wrapped as Bytes explicitly, so that binary content reaches the script as raw bytes;
            // text is the member to use for readable content.
            return zindle::lua::ScriptValue::Bytes(asset.bytes());
        });
}

}  // namespace

// The entry point for this group: the sources first, then the classes of the assets they return.
void RegisterAssets(ScriptHost& host) {
    RegisterSources(host);
    RegisterAssetKinds(host);
}

}  // namespace tovrin::bindings
