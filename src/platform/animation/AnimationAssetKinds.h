#pragma once
// The animation asset kinds in an asset decoder table.

namespace zindle {

class AssetDecoders;

/// Registers AnimationClip ("*.anim.json" as an AnimationClip, its sprites resolved through the
/// loading resolver).
void RegisterAnimationAssetKinds(AssetDecoders& decoders);

}  // namespace zindle
