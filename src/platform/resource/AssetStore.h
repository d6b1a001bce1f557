#pragma once
// What one engine has loaded: its open bundles, its packaged resources and its bundle cache.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Hash128.h"
#include "platform/resource/AssetKind.h"
#include "platform/scene/Object.h"

namespace zindle {

class AssetBundle;
class Engine;

/// The loading state of one engine, an engine service made the first time the engine opens a
/// bundle or loads a resource: destroying the engine forgets it all. The class-wide faces
/// (AssetBundle::GetAllLoadedAssetBundles, Resources, BundleCache) reach the running engine's
/// store; without an engine there is none, and nothing is listed or cached. Main thread only.
struct AssetStore {
    struct CachedBundle {
        std::string address;
        Hash128 hash;
        std::shared_ptr<const std::string> bytes;
        std::weak_ptr<AssetBundle> bundle;  // the bundle opened from them, while loaded
    };
    using ResourceKey = std::pair<std::string, AssetKind>;  // absolute file path, kind loaded as

    /// The store of `engine`, made on first use.
    static AssetStore& Of(Engine& engine);
    /// The running engine's store, made on first use; null when no engine runs.
    static AssetStore* OfCurrent();

    /// Every bundle opened, in order (expired and unloaded ones are dropped as found).
    std::vector<std::weak_ptr<AssetBundle>> bundles;
    /// Packaged resources loaded, and assets kept until unused.
    std::map<ResourceKey, std::shared_ptr<Object>> resources;
    std::vector<std::shared_ptr<Object>> kept;
    /// Cached bundle bytes, one version per address at most.
    std::vector<CachedBundle> cache;
};

}  // namespace zindle
