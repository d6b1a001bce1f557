#pragma once
// The skeleton asset kind in an asset decoder table.

namespace zindle {

class AssetDecoders;

/// Registers SkeletonData ("*.skel.json" as a SkeletonDataAsset, every sprite it names resolved
/// through the loading resolver).
void RegisterSkeletonAssetKinds(AssetDecoders& decoders);

}  // namespace zindle
