/*
 * Serves asset requests from bundles that are loaded on demand and counted. A request is resolved
 * to a path and queued in m_LoadRequests; the first one for a path starts OnLoadAsset, which has
 * OnLoadAssetBundle load the bundle and its dependencies, then serves the queue. Loaders share
 * m_LoadingBundles and m_WaitingOn so that a bundle has one loader at a time and cycles are not
 * waited on. A bundle leaves memory when its references, dependents and pending requests are all
 * gone. Initialize has to finish before bare names and dependencies can be resolved, since both
 * come from the manifest.
 */
#include "assets/ResourceManager.h"

#include "core/AppConst.h"
#include "core/Util.h"
#include "delivery/FileListText.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptConvert.h"
#include "platform/resource/BundleFetch.h"

namespace tovrin {

using zindle::AssetKind;

namespace {

constexpr const char* kManifestAsset = "AssetBundleManifest";

// Removes the path's pending list however the serving routine ends: a callback that raises an
// error must not leave later requests waiting on a list nobody serves. Requests left unserved
// that way are named in a log line.
struct PendingListGuard {
    std::map<std::string, std::vector<ResourceManager::LoadAssetRequest>>& requests;
    std::string path;
    bool reported = false;
    ~PendingListGuard() {
        // The list is looked up only now, because the map may have changed while the routine was
        // suspended.
        auto pending = requests.find(path);
        if (pending == requests.end()) return;
        std::string dropped;
        for (std::size_t i = 0; i < pending->second.size(); ++i) {
            const auto& request = pending->second[i];
            // OnLoadAsset moves the callbacks out of a record before calling them, so a record
            // that still has one was not served. With three requests and an error raised in the
            // second one's callback, only "3" is named.
            if (!request.sharpFunc && !request.luaFunc) continue;
            dropped += (dropped.empty() ? "" : ", ") + std::to_string(i + 1);
        }
        requests.erase(pending);
        if (!reported && !dropped.empty()) {
            zindle::Log::Error("requests " + dropped + " for " + path +
                               " were dropped: their loading routine ended early");
        }
    }
};

/// Bundle names are paths inside the data folder (or the packaged content folder), like the
/// paths an update lists.
bool StaysInFolder(const std::string& path) {
    if (path == AppConst::AssetDir || FileListText::IsSafeRelativePath(path)) return true;
    zindle::Log::Error("skipping a bundle name that leaves its folder: " + path);
    return false;
}

}  // namespace

std::optional<std::string> ResourceManager::GetRealAssetPath(const std::string& abName) const {
    // "StreamingAssets" stays as it is; any other name is lower-cased with the extension added.
    const std::string name = zindle::AssetBundle::PathForName(abName);
    if (name == AppConst::AssetDir) return name;
    // A name with a folder is taken as a full path without asking the manifest, so it resolves
    // even before the manifest is loaded.
    if (name.find('/') != std::string::npos) {
        if (!StaysInFolder(name)) return std::nullopt;
        return name;
    }
    // A bare name is compared with the last part of each manifest path, and the first match wins.
    // Two bundles with the same file name in different folders can be told apart only by giving
    // the folder.
    for (const auto& path : m_AllManifest) {
        const auto slash = path.rfind('/');
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        if (file == name) return StaysInFolder(path) ? std::optional(path) : std::nullopt;
    }
    zindle::Log::Error("GetRealAssetPath Error:>>" + name);
    return std::nullopt;
}

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> initOK) {
    // Must be set before the load below, because OnLoadAssetBundle puts it in front of each bundle
    // path.
    m_BaseDownloadingURL = Util::GetRelativePath();
    LoadAsset(
        AssetKind::Manifest, manifestName, {kManifestAsset},
        [this, initOK = std::move(initOK)](const Assets& objects) {
            if (objects.empty()) return;
            auto manifest = std::dynamic_pointer_cast<zindle::AssetBundleManifest>(objects[0]);
            if (!manifest) {
                zindle::Log::Error("the bundle manifest has no asset \"AssetBundleManifest\"");
                return;
            }
            // Both manifest members are filled before initOK runs, so the callback can already
            // load by bare name and get dependencies.
            m_AssetBundleManifest = manifest;
            m_AllManifest = manifest->GetAllAssetBundles();
            if (initOK) initOK();
        },
        {});
}

void ResourceManager::LoadTemplate(const std::string& abName, const std::string& assetName,
                                   NativeCallback func) {
    LoadAsset(AssetKind::Template, abName, {assetName}, std::move(func), {});
}

void ResourceManager::LoadTemplate(const std::string& abName,
                                   const std::vector<std::string>& assetNames,
                                   NativeCallback func) {
    LoadAsset(AssetKind::Template, abName, assetNames, std::move(func), {});
}

void ResourceManager::LoadTemplate(const std::string& abName,
                                   const std::vector<std::string>& assetNames,
                                   zindle::lua::ScriptFunction func) {
    LoadAsset(AssetKind::Template, abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadMaterial(const std::string& abName,
                                   const std::vector<std::string>& assetNames,
                                   zindle::lua::ScriptFunction func) {
    LoadAsset(AssetKind::Material, abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadTexture(const std::string& abName,
                                  const std::vector<std::string>& assetNames,
                                  zindle::lua::ScriptFunction func) {
    LoadAsset(AssetKind::Texture, abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadWav(const std::string& abName, const std::vector<std::string>& assetNames,
                              NativeCallback fun) {
    LoadAsset(AssetKind::AudioClip, abName, assetNames, std::move(fun), {});
}

// Queues a request and starts a routine only if none is serving this path. A name that does not
// resolve ends here with the error line of GetRealAssetPath, and neither callback is called.
void ResourceManager::LoadAsset(AssetKind kind, const std::string& abName,
                                std::vector<std::string> assetNames, NativeCallback action,
                                zindle::lua::ScriptFunction func) {
    auto path = GetRealAssetPath(abName);
    if (!path) return;
    LoadAssetRequest request{kind, std::move(assetNames), std::move(func), std::move(action)};
    auto pending = m_LoadRequests.find(*path);
    // An existing list means that a routine is running for the path and will reach this request,
    // so a second routine would serve the list twice.
    if (pending != m_LoadRequests.end()) {
        pending->second.push_back(std::move(request));
        return;
    }
    // The list goes in before the routine starts, since the routine reads its work from there. The
    // kind passed on is that of the first request and decides how the bundle is fetched; assets
    // are loaded with each request's own type.
    m_LoadRequests[*path].push_back(std::move(request));
    StartRoutine(OnLoadAsset(*path, kind));
}

// The path is taken by value because the coroutine outlives the caller's string.
zindle::Routine ResourceManager::OnLoadAsset(std::string path, AssetKind kind) {
    PendingListGuard guard{m_LoadRequests, path};
    if (GetLoadedAssetBundle(path) == nullptr) {
        if (m_LoadingBundles.contains(path)) {
            // Another request's loader is fetching it as a dependency.
            // Named: GCC 12 mis-destroys a capturing lambda temporary inside co_await.
            std::function<bool()> loading = [this, path] {
                return m_LoadingBundles.contains(path);
            };
            co_await zindle::WaitWhile(loading);
        } else {
            co_await OnLoadAssetBundle(path, kind);
        }
    }
    AssetBundleInfo* info = GetLoadedAssetBundle(path);
    // Null means that the bundle did not register or that a recorded dependency is no longer
    // loaded. The queued callbacks are dropped without a call, and `reported` keeps the guard from
    // logging the same failure again.
    if (info == nullptr) {
        zindle::Log::Error("OnLoadAsset--->>>" + path);
        guard.reported = true;
        co_return;
    }
    // The pending list keeps the bundle registered while this routine serves it; the bundle is
    // held here as well so that no request goes unserved whatever a callback unloads.
    const std::shared_ptr<zindle::AssetBundle> bundle = info->m_AssetBundle;
    // Requests appended while this routine runs are served in the same pass. A callback may
    // append to the list and so move its records: the names are copied and the callbacks moved
    // out before anything is called.
    for (std::size_t i = 0;; ++i) {
        // The list is found again on each pass and after the waits below, as no iterator or record
        // reference is kept across a suspension or a callback.
        auto pending = m_LoadRequests.find(path);
        if (pending == m_LoadRequests.end() || i >= pending->second.size()) break;
        const auto names = pending->second[i].assetNames;
        const auto type = pending->second[i].assetType;
        Assets result;
        for (const auto& name : names) {
            auto load = bundle->LoadAssetAsync(name, type);
            co_await zindle::WaitFor(load);
            // A null asset is stored too, so that result[n] still belongs to names[n].
            result.push_back(load->asset());
        }
        NativeCallback native;
        zindle::lua::ScriptFunction script;
        pending = m_LoadRequests.find(path);
        if (pending != m_LoadRequests.end() && i < pending->second.size()) {
            // Emptying the record marks the request as served for PendingListGuard, even if the
            // callback then raises an error.
            native = std::exchange(pending->second[i].sharpFunc, nullptr);
            script = std::exchange(pending->second[i].luaFunc, {});
        }
        if (native) native(result);
        if (script) {
            script.Call(result);
            script.Release();
        }
        // One reference is added per request, however many names it had: a request for three
        // textures is balanced by one UnloadAssetBundle.
        if (auto found = m_LoadedAssetBundles.find(path); found != m_LoadedAssetBundles.end()) {
            ++found->second.m_ReferencedCount;
        } else {
            zindle::Log::Error("request " + std::to_string(i + 1) + " for " + path +
                               " was served after its bundle was unloaded; no reference kept");
        }
    }
}

// Follows the chain of waits, which has no branches because a loader waits for one dependency at a
// time. If ui waits for fonts and fonts for base, WaitsFor(ui, base) goes from ui to fonts to base
// and returns true.
bool ResourceManager::WaitsFor(const std::string& from, const std::string& target) const {
    // Waits are added only where they close no cycle, so this walk ends.
    for (auto at = m_WaitingOn.find(from); at != m_WaitingOn.end();
         at = m_WaitingOn.find(at->second)) {
        if (at->second == target) return true;
    }
    return false;
}

zindle::Routine ResourceManager::OnLoadAssetBundle(std::string path, AssetKind kind) {
    // Names reach here from scripts and from the manifest's dependencies.
    if (!StaysInFolder(path)) co_return;
    // Entered before the first suspension, so other routines see this loader and wait for it
    // instead of starting another.
    m_LoadingBundles.insert(path);
    struct LoadingGuard {
        ResourceManager& self;
        const std::string& path;
        // Runs on every way out of the routine. Erasing the path from m_LoadingBundles ends the
        // waits of other loaders, and since registration comes earlier they then find the bundle.
        ~LoadingGuard() {
            self.m_LoadingBundles.erase(path);
            self.m_WaitingOn.erase(path);
        }
    } loading{*this, path};

    const std::string address = m_BaseDownloadingURL + path;
    std::shared_ptr<zindle::BundleFetch> fetch;
    // Each dependency counted here is released again if this bundle does not get registered.
    std::vector<std::string> counted;
    bool missingDependency = false;
    // Dependencies and hashes come from the manifest, so the manifest's own bundle is fetched
    // without either.
    if (kind == AssetKind::Manifest) {
        fetch = zindle::BundleFetch::Uncached(address);
    } else {
        std::vector<std::string> dependencies;
        if (m_AssetBundleManifest) dependencies = m_AssetBundleManifest->GetAllDependencies(path);
        for (const auto& dependency : dependencies) {
            // A bundle counted as its own dependent could never reach zero and be unloaded.
            if (dependency == path) continue;
            if (!m_LoadedAssetBundles.contains(dependency)) {
                if (m_LoadingBundles.contains(dependency)) {
                    if (WaitsFor(dependency, path)) {
                        zindle::Log::Error(path + " and " + dependency + " depend on each other; " +
                                           dependency + " is not waited for");
                        // The skipped dependency is neither counted nor treated as missing, so
                        // this bundle can still register, with a record that leaves it out.
                        continue;
                    }
                    m_WaitingOn[path] = dependency;
                    std::function<bool()> loading = [this, dependency] {
                        return m_LoadingBundles.contains(dependency);
                    };
                    co_await zindle::WaitWhile(loading);
                } else {
                    // The dependency has no loader yet and so waits for nothing, which is why this
                    // wait needs no cycle check. It is recorded all the same, so that loaders
                    // further down can detect a cycle back to this path.
                    m_WaitingOn[path] = dependency;
                    co_await OnLoadAssetBundle(dependency, kind);
                }
                // A wait that has ended must not stay in the map, or WaitsFor would follow it and
                // report a cycle that is not there.
                m_WaitingOn.erase(path);
            }
            auto loaded = m_LoadedAssetBundles.find(dependency);
            if (loaded == m_LoadedAssetBundles.end()) {
                zindle::Log::Error("cannot load " + dependency + ", a dependency of " + path);
                // The loop goes on, so each missing dependency gets its own log line.
                missingDependency = true;
                continue;
            }
            // Counted at once, because a later dependency may suspend this routine and the count
            // keeps this one from being unloaded meanwhile.
            ++loaded->second.m_DependentCount;
            counted.push_back(dependency);
        }
        const auto hash = m_AssetBundleManifest ? m_AssetBundleManifest->GetAssetBundleHash(path)
                                                : zindle::Hash128();
        fetch = zindle::BundleCache::Fetch(address, hash);
    }
    co_await zindle::WaitFor(fetch);
    auto bundle = fetch->assetBundle();
    // The path is checked again because this routine was suspended. With a dependency missing, the
    // fetched bundle is unloaded below and the counts already taken are given back.
    if (bundle && !missingDependency && !m_LoadedAssetBundles.contains(path)) {
        Register(path, std::move(bundle), std::move(counted));
        co_return;
    }
    if (bundle && !m_LoadedAssetBundles.contains(path)) bundle->Unload(true);
    ReleaseDependencies(counted, false);
}

void ResourceManager::Register(const std::string& path, std::shared_ptr<zindle::AssetBundle> bundle,
                               std::vector<std::string> dependencies) {
    // Both counts start at zero: OnLoadAsset adds references as it serves requests, and loaders of
    // dependent bundles add the dependents.
    m_LoadedAssetBundles.emplace(path, AssetBundleInfo{std::move(bundle), 0, 0});
    if (dependencies.empty()) {
        m_Dependencies.erase(path);
    } else {
        m_Dependencies[path] = std::move(dependencies);
    }
}

// The pointer leads into m_LoadedAssetBundles and holds until that bundle is erased; adding other
// bundles to the map does not move it.
AssetBundleInfo* ResourceManager::GetLoadedAssetBundle(const std::string& path) {
    auto found = m_LoadedAssetBundles.find(path);
    if (found == m_LoadedAssetBundles.end()) return nullptr;
    auto dependencies = m_Dependencies.find(path);
    if (dependencies != m_Dependencies.end()) {
        for (const auto& dependency : dependencies->second) {
            if (!m_LoadedAssetBundles.contains(dependency)) return nullptr;
        }
    }
    return &found->second;
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
    auto path = GetRealAssetPath(abName);
    if (!path) return;
    zindle::Log::Line(std::to_string(m_LoadedAssetBundles.size()) +
                      " assetbundle(s) in memory before unloading " + *path);
    auto found = m_LoadedAssetBundles.find(*path);
    if (found != m_LoadedAssetBundles.end()) {
        // After two served requests the count is 2, so the first call leaves the bundle loaded at
        // 1 and the second lets it go, provided nothing depends on it.
        --found->second.m_ReferencedCount;
        UnloadAssetBundleInternal(*path, isThorough);
    }
    zindle::Log::Line(std::to_string(m_LoadedAssetBundles.size()) +
                      " assetbundle(s) in memory after unloading " + *path);
}

void ResourceManager::UnloadAssetBundleInternal(const std::string& path, bool isThorough) {
    auto found = m_LoadedAssetBundles.find(path);
    if (found == m_LoadedAssetBundles.end()) return;
    const AssetBundleInfo& info = found->second;
    if (info.m_ReferencedCount > 0 || info.m_DependentCount > 0) return;
    // A list for the path means that OnLoadAsset is still serving it, so a callback that unloads
    // its own bundle does not take it from the requests behind it.
    if (m_LoadRequests.contains(path)) return;
    info.m_AssetBundle->Unload(isThorough);
    // `info` refers into the erased record and must not be used from here on.
    m_LoadedAssetBundles.erase(found);
    zindle::Log::Line(path + " has been unloaded successfully");
    auto record = m_Dependencies.find(path);
    if (record == m_Dependencies.end()) return;
    // The record is taken out of the map first, because ReleaseDependencies calls back into this
    // function, which erases records of its own.
    const auto dependencies = std::move(record->second);
    m_Dependencies.erase(record);
    ReleaseDependencies(dependencies, isThorough);
}

void ResourceManager::ReleaseDependencies(const std::vector<std::string>& dependencies,
                                          bool isThorough) {
    // A dependency list is the whole closure of a bundle's dependencies, so releasing one level
    // reaches the end of the chain; a dependency left unused by it goes too.
    for (const auto& dependency : dependencies) {
        auto found = m_LoadedAssetBundles.find(dependency);
        if (found == m_LoadedAssetBundles.end()) continue;
        // A dependency shared by two bundles goes from 2 to 1 and stays when the first is
        // unloaded. When the second goes it reaches 0 and is unloaded too, unless it has
        // references or pending requests of its own.
        --found->second.m_DependentCount;
        UnloadAssetBundleInternal(dependency, isThorough);
    }
}

}  // namespace tovrin
