#pragma once
// Turns the bytes of one asset file into the asset it holds. Shared by asset bundles and the
// packaged resources, which differ only in where the bytes come from.

#include <memory>
#include <string>
#include <string_view>

#include "platform/reflect/AssetRef.h"
#include "platform/scene/Object.h"

namespace zindle {

class AssetBundle;

/// Resolves the asset names inside templates and materials while they load: a bundle name
/// ("ui/common", with or without ".zindle3d") finds the asset in the bundle being loaded from
/// (`home`) or in another loaded bundle of that path, a resource name goes to Resources::Load.
/// An asset of a bundle that is not loaded cannot be had, so dependencies load first.
class LoadedAssetResolver : public AssetResolver {
  public:
    /// `home` may be null (packaged resources).
    explicit LoadedAssetResolver(AssetBundle* home) : home_(home) {}
    std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index kind) override;
    std::optional<AssetRef> NameOf(const Object& asset) override;

  private:
    AssetBundle* home_;
};

/// Builds the asset a file holds, of the file's own kind (AssetKindOfFile) and named by
/// AssetNameOfFile. `shown` names the file in messages and errors. Returns nullptr and sets
/// `*error` when the bytes do not make such an asset (bad PNG, WAV, JSON or template, or a
/// reference that cannot be resolved).
std::shared_ptr<Object> DecodeAssetFile(std::string_view fileName, std::string bytes,
                                        const std::string& shown, AssetResolver& resolver,
                                        std::string* error);

}  // namespace zindle
