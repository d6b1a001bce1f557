#pragma once
// The record of a set of asset bundles: every bundle's path in order, its 128-bit content hash
// and its dependencies. It is the asset "AssetBundleManifest" of the bundle file
// "StreamingAssets", stored as the JSON entry "AssetBundleManifest.manifest.json":
//   { "bundles": [ { "name": "ui/bag.zindle3d", "hash": "<32 hex digits>",
//                    "dependencies": [direct...], "allDependencies": [transitive...] }, ... ] }

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Hash128.h"
#include "platform/scene/Object.h"

namespace zindle {

class AssetBundleManifest : public Object {
  public:
    /// The bundle file that holds the manifest, and the manifest's asset name and entry name.
    static constexpr std::string_view kBundleName = "StreamingAssets";
    static constexpr std::string_view kAssetName = "AssetBundleManifest";
    static constexpr std::string_view kEntryName = "AssetBundleManifest.manifest.json";

    struct BundleRecord {
        std::string name;
        Hash128 hash;
        std::vector<std::string> dependencies;     ///< direct, in stored order
        std::vector<std::string> allDependencies;  ///< transitive; each after its own
    };

    AssetBundleManifest();
    explicit AssetBundleManifest(std::vector<BundleRecord> bundles);

    /// Reads the JSON form. Returns nullptr and sets `*error` (when given) for malformed text,
    /// a bad hash, a bundle listed twice or a dependency on a bundle not listed.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json,
                                                      std::string* error = nullptr);
    /// The JSON form, two-space indented, members in a fixed order.
    std::string ToJson() const;

    /// Every bundle path, in manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    /// The bundle's content hash; the all-zero hash for a bundle not listed.
    Hash128 GetAssetBundleHash(std::string_view bundle) const;
    /// The bundles `bundle` refers to directly; empty for a bundle not listed.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    /// Every bundle `bundle` needs, directly or through others, each listed after the bundles it
    /// needs itself; empty for a bundle not listed.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

    const std::vector<BundleRecord>& Records() const { return bundles_; }

  private:
    const BundleRecord* Find(std::string_view bundle) const;

    std::vector<BundleRecord> bundles_;
};

}  // namespace zindle
