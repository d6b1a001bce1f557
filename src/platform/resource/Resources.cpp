/*
 * Finds packaged files by extensionless path, decodes them and shares the results through the
 * running engine's AssetStore. Load picks a file and a kind, then LoadFile returns the stored
 * object for that pair or builds and stores a new one. The store's own shared_ptr keeps each asset
 * alive, so UnloadUnusedAssets treats a reference count of one as unused. Assets handed over by
 * KeepUntilUnused sit in a separate list swept by the same rule.
 */
#include "platform/resource/Resources.h"

#include <fstream>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/resource/AssetDecoder.h"
#include "platform/resource/AssetStore.h"
#include "platform/resource/LoadedAssetResolver.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"

namespace fs = std::filesystem;

namespace zindle {

namespace {

// An empty file gives an empty string, while a file that cannot be opened or read gives no value.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The files of `folder` whose asset name is `name`, sorted by file name.
std::vector<fs::path> Candidates(const fs::path& folder, std::string_view name) {
    std::vector<fs::path> found;
    std::error_code failed;
    // The error-code overloads keep a missing or unreadable folder from throwing; the result is
    // then empty or holds what was found so far.
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        if (AssetNameOfFile(it->path().filename().string()) == name) found.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes the choice between files sharing an asset
    // name repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Only paths that stay inside the folder name a resource.
bool IsPlainPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // Running while start <= size lets a trailing slash show up as an empty last part: for "a/",
    // start becomes 2, equal to the size, and the path is refused. For "a/b", start ends at 4 and
    // the loop stops.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

fs::path Resources::Folder() {
    return fs::path(Application::Of(Engine::Current()).dataPath()) / kFolderName;
}

std::shared_ptr<Object> Resources::Load(std::string_view path, AssetKind kind) {
    fs::path root = Folder();
    if (!IsPlainPath(path)) return nullptr;
    std::size_t slash = path.rfind('/');
    // "Loading/Bar" splits into the folder root/Loading and the name "Bar"; a path without a slash
    // is looked up in the root itself.
    fs::path folder = slash == std::string_view::npos ? root : root / path.substr(0, slash);
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const fs::path& file : Candidates(folder, name)) {
        AssetKind fileKind = AssetKindOfFile(file.filename().string());
        // Files of the same name but an unsuitable kind are passed over, so the search goes on to
        // the next candidate.
        if (!AssetKindServes(kind, fileKind)) continue;
        std::string shown =
            std::string(kFolderName) + "/" + file.lexically_relative(root).generic_string();
        // Any is replaced by the file's own kind, so a request for Any and one for that exact kind
        // share one stored object.
        return LoadFile(file, shown, kind == AssetKind::Any ? fileKind : kind);
    }
    return nullptr;
}

std::shared_ptr<Object> Resources::LoadFile(const fs::path& file, const std::string& shown,
                                            AssetKind kind) {
    auto& loaded = AssetStore::Of(Engine::Current()).resources;
    // The key uses the normalized absolute path plus the kind, so one file loaded as two kinds has
    // two entries.
    AssetStore::ResourceKey key{fs::absolute(file).lexically_normal().string(), kind};
    if (auto found = loaded.find(key); found != loaded.end()) {
        // A destroyed object may still sit in the map; it is dropped and the file is loaded again.
        if (!found->second->IsDestroyed()) return found->second;
        loaded.erase(found);
    }
    std::shared_ptr<Object> asset;
    const AssetDecoders& decoders = AssetDecoders::Global();
    // A kind that is a view of another first loads the same file as the viewed kind, through this
    // method, so the underlying asset gets its own entry and is shared with direct loads of it.
    if (auto viewed = decoders.ViewedKind(kind)) {
        asset = decoders.MakeViewOf(kind, LoadFile(file, shown, *viewed));
        if (!asset) return nullptr;
    } else {
        auto bytes = ReadFile(file);
        if (!bytes) {
            Log::Error("cannot load resource " + shown + ": the file cannot be read");
            return nullptr;
        }
        std::string error;
        // Packaged files have no home bundle, so bundle references inside them resolve only to
        // bundles already loaded.
        LoadedAssetResolver resolver(nullptr);
        asset =
            DecodeAssetFile(file.filename().string(), std::move(*bytes), shown, resolver, &error);
        if (!asset) {
            Log::Error("cannot load resource " + error);
            return nullptr;
        }
    }
    // Building the asset may have loaded others into the map; look the slot up afresh.
    AssetStore::Of(Engine::Current()).resources[key] = asset;
    return asset;
}

std::size_t Resources::UnloadUnusedAssets() {
    AssetStore* store = AssetStore::OfCurrent();
    if (store == nullptr) return 0;
    auto& loaded = store->resources;
    auto& kept = store->kept;
    std::size_t freed = 0;
    // Freeing one asset can leave another unused (a sprite's texture), so repeat until a pass
    // frees nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = loaded.begin(); it != loaded.end();) {
            // A count of one means the map is the sole owner. Destroyed assets go whatever their
            // count, as holders of the pointer no longer have a live object.
            if (it->second.use_count() == 1 || it->second->IsDestroyed()) {
                it = loaded.erase(it);
                ++freed;
                changed = true;
            } else {
                ++it;
            }
        }
        std::size_t before = kept.size();
        std::erase_if(kept, [](const std::shared_ptr<Object>& asset) {
            return asset.use_count() == 1 || asset->IsDestroyed();
        });
        if (kept.size() != before) {
            // The size difference gives the number removed from this list, and any removal calls
            // for another pass over both containers.
            freed += before - kept.size();
            changed = true;
        }
    }
    return freed;
}

void Resources::KeepUntilUnused(std::shared_ptr<Object> asset) {
    AssetStore* store = AssetStore::OfCurrent();
    if (asset && store != nullptr) store->kept.push_back(std::move(asset));
}

std::size_t Resources::HeldCount() {
    AssetStore* store = AssetStore::OfCurrent();
    // Counts entries as they stand, including unused or destroyed ones that no unload has removed
    // yet.
    return store == nullptr ? 0 : store->resources.size() + store->kept.size();
}

}  // namespace zindle
