#pragma once
// The graphics asset kinds in an asset decoder table.

namespace zindle {

class AssetDecoders;

/// Registers Texture ("*.png" as a Texture2D), Sprite (a Sprite over a whole texture, sharing
/// the texture that loading the same file as a Texture gives) and Material ("*.mat.json", its
/// texture resolved through the loading resolver).
void RegisterGraphicsAssetKinds(AssetDecoders& decoders);

}  // namespace zindle
