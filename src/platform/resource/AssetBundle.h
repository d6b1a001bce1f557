#pragma once
// Module resource: bundles, the manifest, the bundle cache, packaged resources and the asset
// decoder table other modules fill. Uses system, net, reflect, scene and base.
//
// An asset bundle: a bundle archive whose entries are asset files, loaded by asset name and
// kind. Every bundle that is open and not unloaded is listed by the running engine (its
// AssetStore), so templates and materials can refer to assets of other loaded bundles by the
// bundle's path.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/resource/AssetBundleRequest.h"
#include "platform/resource/AssetKind.h"
#include "platform/resource/BundleArchive.h"
#include "platform/scene/Object.h"

namespace zindle {

/// Main thread only. An asset is named by its entry's file name up to the first dot, matched
/// exactly; when several entries share a name, the first (in archive order) of a kind that serves
/// the request is taken. Loading the same asset (name and kind) again returns the same object
/// while the bundle is loaded. The bundle owns what it loaded until Unload.
class AssetBundle : public Object {
    struct PassKey {
        explicit PassKey() = default;
    };

  public:
    /// The file extension of asset bundles.
    static constexpr std::string_view kExtension = ".zindle3d";
    /// The entry in which the content builder records the bundle's own path, as
    /// {"name": "ui/bag.zindle3d"}. It is no asset.
    static constexpr std::string_view kInfoEntry = ".bundle.json";

    /// Opens a bundle held in `bytes`. `label` names it in the log and, when the bundle does
    /// not record its own path, becomes its name. A truncated, corrupt or foreign input writes
    /// an error line naming `label` and returns nullptr.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string label);
    /// LoadFromMemory without the log line: on failure `*error` says why, naming `label`.
    static std::shared_ptr<AssetBundle> TryLoadFromMemory(std::string bytes, std::string label,
                                                          std::string* error);
    /// Opens the bundle file at `path` (kept open until Unload); its name is the recorded path,
    /// else the file name. Failures as LoadFromMemory, naming the path.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);

    AssetBundle(PassKey, std::unique_ptr<BundleArchive> archive, std::string label);
    ~AssetBundle() override;

    // GetName(): the bundle's path as the content builder recorded it ("ui/bag.zindle3d"),
    // else the label or file name it was opened with.

    /// The asset names of the entries, in archive order, each once.
    std::vector<std::string> GetAllAssetNames() const;
    /// Whether some entry has this asset name.
    bool Contains(std::string_view assetName) const;
    /// Every entry's full name (the info entry excluded), in archive order.
    std::vector<std::string> EntryNames() const;

    /// Starts loading an asset; the request is done in a later frame with the asset, or with
    /// null when there is no asset of that name and kind (no log line) or it cannot be built
    /// (an error line). Keeps the bundle alive until done. Throws std::logic_error when no
    /// engine runs.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string assetName,
                                                       AssetKind kind = AssetKind::Any);
    /// Loads at once, as LoadAssetAsync's request would; null after Unload.
    std::shared_ptr<Object> LoadAsset(std::string_view assetName, AssetKind kind = AssetKind::Any);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        auto kind = AssetKindOfType(typeid(T));
        return kind ? std::dynamic_pointer_cast<T>(LoadAsset(assetName, *kind)) : nullptr;
    }

    /// The bytes of an entry by its full name (script bundles: "Game.lua.bytes"); nullopt when
    /// there is no such entry, it is damaged (an error line), or the bundle was unloaded.
    std::optional<std::string> ReadText(std::string_view entry) const;

    /// The asset name under which `asset` was loaded from this bundle, or nullopt.
    std::optional<std::string> NameOfLoaded(const Object& asset) const;

    /// Closes the bundle; its handles test absent and it leaves the loaded list. With
    /// `unloadAllLoadedObjects` the assets loaded from it are destroyed (their handles test
    /// absent); without, they stay alive for whoever holds them, and until the next
    /// Resources::UnloadUnusedAssets for everyone else. Loads still pending complete with null.
    /// A second call does nothing.
    void Unload(bool unloadAllLoadedObjects);

    /// Every bundle the running engine opened and that is not unloaded, in the order they were
    /// opened; none when no engine runs (bundles opened then are listed nowhere).
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    /// The first loaded bundle named `path` exactly, or null.
    static std::shared_ptr<AssetBundle> FindLoaded(std::string_view path);
    /// The bundle path a short bundle name stands for: "StreamingAssets" as it is; otherwise
    /// lower-cased, with ".zindle3d" appended unless it already ends so ("UI/Bag" is
    /// "ui/bag.zindle3d").
    static std::string PathForName(std::string_view name);

  private:
    using Key = std::pair<std::string, AssetKind>;  // entry, kind loaded as

    static std::shared_ptr<AssetBundle> Open(std::unique_ptr<BundleArchive> archive,
                                             std::string label);
    std::shared_ptr<Object> LoadEntry(const std::string& entry, AssetKind kind);
    std::shared_ptr<Object> Decode(const std::string& entry);
    const std::string* FindEntry(std::string_view assetName, AssetKind kind) const;

    std::unique_ptr<BundleArchive> archive_;
    std::vector<std::string> entries_;
    std::map<Key, std::shared_ptr<Object>> assets_;
    std::set<std::string> decoding_;  // entries being built, to stop a template naming itself
};

}  // namespace zindle
