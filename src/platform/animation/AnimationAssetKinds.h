#pragma once
// The animation asset kinds in an asset decoder table.

namespace zindle {

class AssetDecoders;

/// Registers AnimationClip ("*.anim.json" as an AnimationClip, its sprites resolved through the
/// loading resolver) and AnimatorController ("*.controller.json", its states' clips resolved
/// the same way).
void RegisterAnimationAssetKinds(AssetDecoders& decoders);

}  // namespace zindle
