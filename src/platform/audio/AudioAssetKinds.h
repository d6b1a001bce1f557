#pragma once
// The audio asset kinds in an asset decoder table.

namespace zindle {

class AssetDecoders;

/// Registers AudioClip ("*.wav" as an AudioClip).
void RegisterAudioAssetKinds(AssetDecoders& decoders);

}  // namespace zindle
