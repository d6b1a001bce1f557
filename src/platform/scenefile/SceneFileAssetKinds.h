#pragma once
// The scene-file asset kinds in an asset decoder table.

namespace zindle {

class AssetDecoders;

/// Registers Template ("*.prefab.json" as a detached SceneObject tree, its asset fields
/// resolved through the loading resolver).
void RegisterSceneFileAssetKinds(AssetDecoders& decoders);

}  // namespace zindle
