#pragma once
// How bundles and packaged resources resolve the asset names inside the files they load.

#include <memory>
#include <optional>
#include <typeindex>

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

}  // namespace zindle
