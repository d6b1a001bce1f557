/*
 * Opens asset bundles from memory or disk, loads their entries as assets on demand, and tears them
 * down again. Both ways of opening end in Open, which lists the bundle weakly in the current
 * AssetStore so the static lookups can find it. A load goes from asset name to entry, then to a
 * cache keyed by entry and kind, and reaches the decoder only on a miss. Unload empties that
 * cache, closes the archive and marks the bundle destroyed, after which loads and reads give null
 * or nullopt.
 */
#include "platform/resource/AssetBundle.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/base/BoundedJson.h"
#include "platform/base/Log.h"
#include "platform/resource/AssetDecoder.h"
#include "platform/resource/AssetStore.h"
#include "platform/resource/LoadedAssetResolver.h"
#include "platform/resource/Resources.h"
#include "platform/scene/FrameTask.h"
#include "platform/scene/Scene.h"

namespace zindle {

namespace {

// The path recorded in the info entry, or nullopt when there is none or it is unreadable.
std::optional<std::string> RecordedPath(const BundleArchive& archive) {
    // An absent entry and an unreadable one both give nullopt, so a damaged record never stops a
    // bundle from opening; the constructor falls back to the label.
    if (!archive.HasEntry(AssetBundle::kInfoEntry)) return std::nullopt;
    auto text = archive.ReadEntry(AssetBundle::kInfoEntry);
    if (!text) return std::nullopt;
    auto json = ParseBoundedJson<nlohmann::json>(*text);
    // The type checks come before the reads below because get would throw on a "name" that is not
    // a string.
    if (!json.is_object() || !json.contains("name") || !json.at("name").is_string())
        return std::nullopt;
    return json.at("name").get<std::string>();
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string label) {
    std::string error;
    auto bundle = TryLoadFromMemory(std::move(bytes), std::move(label), &error);
    if (!bundle) Log::Error(error);
    return bundle;
}

// A null `error` is allowed. On success `*error` is left as it was, so callers must test the
// returned pointer, not the text.
std::shared_ptr<AssetBundle> AssetBundle::TryLoadFromMemory(std::string bytes, std::string label,
                                                            std::string* error) {
    std::string why;
    auto archive = BundleArchive::OpenMemory(std::move(bytes), &why);
    if (!archive) {
        if (error) *error = "cannot open asset bundle " + label + ": " + why;
        return nullptr;
    }
    // Any other zip would open and then hold none of the assets asked for.
    if (!archive->HasEntry(kInfoEntry)) {
        if (error) {
            *error = "cannot open asset bundle " + label + ": it is an archive without \"" +
                     std::string(kInfoEntry) + "\", not an asset bundle";
        }
        return nullptr;
    }
    return Open(std::move(archive), std::move(label));
}

// Unlike the memory path, this does not insist on the info entry: an archive without it opens
// under its file name.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    std::string error;
    auto archive = BundleArchive::OpenFile(path, &error);
    if (!archive) {
        // The archive's message already starts with the path.
        Log::Error("cannot open asset bundle " + error);
        return nullptr;
    }
    return Open(std::move(archive), path.filename().string());
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<BundleArchive> archive,
                                               std::string label) {
    // The constructor has to be public for make_shared; the private PassKey keeps outside code
    // from calling it.
    auto bundle = std::make_shared<AssetBundle>(PassKey(), std::move(archive), std::move(label));
    if (AssetStore* store = AssetStore::OfCurrent()) {
        // Expired entries are bundles freed without Unload.
        std::erase_if(store->bundles,
                      [](const std::weak_ptr<AssetBundle>& entry) { return entry.expired(); });
        // The store gets a weak reference, so being listed does not keep a bundle alive. Appending
        // keeps the list in opening order, which decides which bundle FindLoaded returns when two
        // share a name.
        store->bundles.push_back(bundle);
    }
    return bundle;
}

AssetBundle::AssetBundle(PassKey, std::unique_ptr<BundleArchive> archive, std::string label)
    : archive_(std::move(archive)) {
    SetName(RecordedPath(*archive_).value_or(std::move(label)));
    for (std::string& entry : archive_->EntryNames()) {
        // Directory entries and the info entry hold no asset. Leaving them out here hides them
        // from name lookups, though ReadText can still reach the info entry because it asks the
        // archive directly.
        if (entry == kInfoEntry || entry.ends_with('/')) continue;
        entries_.push_back(std::move(entry));
    }
}

AssetBundle::~AssetBundle() = default;

// Entries that differ only after the first dot collapse into one name: "dot.png" and "dot.wav"
// together give a single "dot", at the position of the first.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const std::string& entry : entries_) {
        std::string name = AssetNameOfFile(entry);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return FindEntry(assetName, AssetKind::Any) != nullptr;
}

std::vector<std::string> AssetBundle::EntryNames() const {
    return entries_;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string assetName,
                                                                AssetKind kind) {
    auto request = std::make_shared<AssetBundleRequest>(std::move(assetName), kind);
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    // The task holds shared pointers to the bundle and the request, so both outlive a caller that
    // drops them. The entry is looked up when the task runs, not now, which is why an Unload in
    // between completes the request with null.
    StartFrameTask([self, request] {
        request->Complete(self->LoadAsset(request->assetName(), request->kind()));
        return true;
    });
    return request;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view assetName, AssetKind kind) {
    if (IsDestroyed()) return nullptr;
    const std::string* entry = FindEntry(assetName, kind);
    if (entry == nullptr) return nullptr;
    // Any is replaced by the file's own kind before the cache is consulted. A load of "dot" as Any
    // and one as Texture therefore both use the key ("dot.png", Texture) and return the same
    // object.
    AssetKind loadedAs = kind == AssetKind::Any ? AssetKindOfFile(*entry) : kind;
    return LoadEntry(*entry, loadedAs);
}

// Returns the cached object or builds it. A Sprite request for "dot.png" first runs this method
// again for Texture, which caches the texture under its own key, then caches the sprite under
// (entry, Sprite). If the bundle is destroyed while decoding, the asset is still returned but not
// cached, since Unload has already emptied the map.
std::shared_ptr<Object> AssetBundle::LoadEntry(const std::string& entry, AssetKind kind) {
    Key key{entry, kind};
    if (auto found = assets_.find(key); found != assets_.end()) return found->second;
    std::shared_ptr<Object> asset;
    const AssetDecoders& decoders = AssetDecoders::Global();
    if (auto viewed = decoders.ViewedKind(kind)) {
        // A view (a sprite) shares the asset that loading the same entry as its kind gives.
        asset = decoders.MakeViewOf(kind, LoadEntry(entry, *viewed));
    } else {
        asset = Decode(entry);
    }
    // A failed load is not remembered: the log line repeats on every attempt.
    if (asset && !IsDestroyed()) assets_[key] = asset;
    return asset;
}

std::shared_ptr<Object> AssetBundle::Decode(const std::string& entry) {
    std::string shown = GetName() + "/" + entry;
    // An entry stays in decoding_ while it is being built. If A needs B and B needs A, the second
    // attempt at A finds it already in the set and fails here instead of recursing without end.
    if (!decoding_.insert(entry).second) {
        Log::Error("cannot load " + shown + ": it refers to itself");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Object> asset;
    if (auto bytes = archive_->ReadEntry(entry, &error)) {
        LoadedAssetResolver resolver(this);
        asset = DecodeAssetFile(entry, std::move(*bytes), shown, resolver, &error);
    } else {
        error = GetName() + ": " + error;
    }
    // Removed after failure as well as success; otherwise the next attempt at this entry would be
    // reported as a self-reference.
    decoding_.erase(entry);
    if (!asset) Log::Error("cannot load asset " + error);
    return asset;
}

// The returned pointer aims into entries_, which is filled in the constructor and not changed
// afterwards, so it stays valid while the bundle lives.
const std::string* AssetBundle::FindEntry(std::string_view assetName, AssetKind kind) const {
    for (const std::string& entry : entries_) {
        if (AssetNameOfFile(entry) == assetName && AssetKindServes(kind, AssetKindOfFile(entry)))
            return &entry;
    }
    return nullptr;
}

std::optional<std::string> AssetBundle::ReadText(std::string_view entry) const {
    if (IsDestroyed()) return std::nullopt;
    // A missing entry is an ordinary answer and is not logged; only an entry that exists but
    // cannot be read writes an error line.
    if (!archive_->HasEntry(entry)) return std::nullopt;
    std::string error;
    auto bytes = archive_->ReadEntry(entry, &error);
    if (!bytes) Log::Error("cannot read " + GetName() + "/" + std::string(entry) + ": " + error);
    return bytes;
}

// Matches by object address, not by name. A texture and the sprite made from the same entry are
// separate cache values, yet both give the same asset name.
std::optional<std::string> AssetBundle::NameOfLoaded(const Object& asset) const {
    for (const auto& [key, loaded] : assets_) {
        if (loaded.get() == &asset) return AssetNameOfFile(key.first);
    }
    return std::nullopt;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (IsDestroyed()) return;
    // The assets move to a local map first, so code that runs during their destruction cannot find
    // them in the cache or change the map being walked. The clear that follows is needed because a
    // moved-from map is not guaranteed to be empty.
    std::map<Key, std::shared_ptr<Object>> assets = std::move(assets_);
    assets_.clear();
    for (auto& [key, asset] : assets) {
        if (unloadAllLoadedObjects) {
            DestroyImmediate(*asset);
        } else {
            Resources::KeepUntilUnused(std::move(asset));
        }
    }
    archive_->Close();
    DestroyImmediate(*this);
    if (AssetStore* store = AssetStore::OfCurrent()) {
        // Compares by address, so another bundle with the same name stays listed. Expired entries
        // are dropped in the same pass.
        std::erase_if(store->bundles, [this](const std::weak_ptr<AssetBundle>& entry) {
            auto bundle = entry.lock();
            return !bundle || bundle.get() == this;
        });
    }
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    AssetStore* store = AssetStore::OfCurrent();
    if (store == nullptr) return bundles;
    for (const auto& entry : store->bundles) {
        // A bundle can be unloaded while someone still holds it, so a successful lock is not
        // enough and the destroyed state is tested too.
        if (auto bundle = entry.lock(); bundle && !bundle->IsDestroyed())
            bundles.push_back(std::move(bundle));
    }
    return bundles;
}

// The comparison is exact and case-sensitive; a short name such as "UI/Bag" has to go through
// PathForName first.
std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view path) {
    AssetStore* store = AssetStore::OfCurrent();
    if (store == nullptr) return nullptr;
    for (const auto& entry : store->bundles) {
        auto bundle = entry.lock();
        if (bundle && !bundle->IsDestroyed() && bundle->GetName() == path) return bundle;
    }
    return nullptr;
}

std::string AssetBundle::PathForName(std::string_view name) {
    if (name == "StreamingAssets") return std::string(name);
    std::string path;
    path.reserve(name.size() + kExtension.size());
    // Only ASCII A to Z change, whatever the locale; other bytes pass through. Lower-casing before
    // the extension test means "Icons.ZINDLE3D" becomes "icons.zindle3d" without a second
    // extension.
    for (char c : name) path.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (!path.ends_with(kExtension)) path += kExtension;
    return path;
}

}  // namespace zindle
