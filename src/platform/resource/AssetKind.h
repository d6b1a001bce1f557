#pragma once
// What an asset is, and how a file name says so. Bundles and packaged resources name an asset by
// its file name up to the first dot ("BagPanel.prefab.json" is the template "BagPanel", "dot.png"
// the texture "dot"); the rest of the name gives its kind.

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace zindle {

enum class AssetKind {
    Any,                 ///< whatever the file is (a request only; no file has this kind)
    Template,            ///< a detached SceneObject tree, from "*.prefab.json"
    Texture,             ///< a Texture2D, from "*.png"
    Sprite,              ///< a Sprite over the whole texture, from "*.png" (a request only)
    Material,            ///< a Material, from "*.mat.json"
    AudioClip,           ///< an AudioClip, from "*.wav" or "*.ogg"
    Text,                ///< a TextAsset: every other file, "*.scene.json" included
    Manifest,            ///< an AssetBundleManifest, from "*.manifest.json"
    AnimationClip,       ///< an AnimationClip, from "*.anim.json"
    AnimatorController,  ///< an AnimatorController, from "*.controller.json"
    SkeletonData,        ///< a SkeletonDataAsset, from "*.skel.json"
};

/// "Any", "Template", "Texture", ... for messages.
const char* AssetKindName(AssetKind kind);

/// The kind a file holds, by the end of its name, ignoring case: ".prefab.json" Template,
/// ".mat.json" Material, ".manifest.json" Manifest, ".anim.json" AnimationClip,
/// ".controller.json" AnimatorController, ".skel.json" SkeletonData, ".png" Texture,
/// ".wav" and ".ogg" AudioClip, anything else Text. Never Any or Sprite.
AssetKind AssetKindOfFile(std::string_view fileName);

/// Whether a file of kind `file` serves a request for `requested`: Any takes every file, Sprite
/// takes textures, every other kind only itself.
bool AssetKindServes(AssetKind requested, AssetKind file);

/// The asset name of a file name: everything before the first dot ("" for ".hidden").
std::string AssetNameOfFile(std::string_view fileName);

/// The kind loaded for a C++ asset type, as the modules registered it in AssetDecoders:
/// SceneObject Template, Texture2D Texture, Sprite Sprite, Material, AudioClip, TextAsset Text,
/// AssetBundleManifest Manifest, Object Any; nullopt for any other type.
std::optional<AssetKind> AssetKindOfType(std::type_index type);

}  // namespace zindle
