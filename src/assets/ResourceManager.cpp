#include "assets/ResourceManager.h"

#include "core/AppConst.h"
#include "core/Util.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/resource/BundleFetch.h"

namespace tovrin {

using zindle::AssetKind;
using zindle::lua::ScriptValue;

namespace {

constexpr const char* kManifestAsset = "AssetBundleManifest";

// Scripts receive each asset as a handle of its own kind.
ScriptValue ToScript(const std::shared_ptr<zindle::Object>& asset) {
    if (!asset) return nullptr;
    zindle::Handle<zindle::Object> handle(asset);
    if (auto object = handle.As<zindle::SceneObject>()) return ScriptValue::FromHandle(object);
    if (auto texture = handle.As<zindle::Texture2D>()) return ScriptValue::FromHandle(texture);
    if (auto material = handle.As<zindle::Material>()) return ScriptValue::FromHandle(material);
    if (auto clip = handle.As<zindle::AudioClip>()) return ScriptValue::FromHandle(clip);
    return ScriptValue::FromHandle(handle);
}

// Removes the path's pending list however the serving routine ends: a script callback that
// raises an error must not leave later requests waiting on a list nobody serves.
struct PendingListGuard {
    std::map<std::string, std::vector<ResourceManager::LoadAssetRequest>>& requests;
    std::string path;
    ~PendingListGuard() { requests.erase(path); }
};

}  // namespace

std::optional<std::string> ResourceManager::GetRealAssetPath(const std::string& abName) const {
    // "StreamingAssets" stays as it is; any other name is lower-cased with the extension added.
    const std::string name = zindle::AssetBundle::PathForName(abName);
    if (name == AppConst::AssetDir || name.find('/') != std::string::npos) return name;
    for (const auto& path : m_AllManifest) {
        const auto slash = path.rfind('/');
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        if (file == name) return path;
    }
    zindle::Log::Error("GetRealAssetPath Error:>>" + name);
    return std::nullopt;
}

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> initOK) {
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

void ResourceManager::LoadAsset(AssetKind kind, const std::string& abName,
                                std::vector<std::string> assetNames, NativeCallback action,
                                zindle::lua::ScriptFunction func) {
    auto path = GetRealAssetPath(abName);
    if (!path) return;
    LoadAssetRequest request{kind, std::move(assetNames), std::move(func), std::move(action)};
    auto pending = m_LoadRequests.find(*path);
    if (pending != m_LoadRequests.end()) {
        pending->second.push_back(std::move(request));
        return;
    }
    m_LoadRequests[*path].push_back(std::move(request));
    StartRoutine(OnLoadAsset(*path, kind));
}

zindle::Routine ResourceManager::OnLoadAsset(std::string path, AssetKind kind) {
    PendingListGuard guard{m_LoadRequests, path};
    AssetBundleInfo* info = GetLoadedAssetBundle(path);
    if (info == nullptr) {
        co_await OnLoadAssetBundle(path, kind);
        info = GetLoadedAssetBundle(path);
        if (info == nullptr) {
            zindle::Log::Error("OnLoadAsset--->>>" + path);
            co_return;
        }
    }
    // Requests appended while this routine runs are served in the same pass, so the list is
    // looked up again after every wait.
    for (std::size_t i = 0;; ++i) {
        auto pending = m_LoadRequests.find(path);
        if (pending == m_LoadRequests.end() || i >= pending->second.size()) break;
        const auto names = pending->second[i].assetNames;
        const auto type = pending->second[i].assetType;
        Assets result;
        for (const auto& name : names) {
            auto load = info->m_AssetBundle->LoadAssetAsync(name, type);
            co_await zindle::WaitFor(load);
            result.push_back(load->asset());
        }
        pending = m_LoadRequests.find(path);
        if (pending == m_LoadRequests.end()) break;
        auto& request = pending->second[i];
        if (auto native = std::exchange(request.sharpFunc, nullptr)) native(result);
        if (request.luaFunc) {
            auto script = std::exchange(request.luaFunc, {});
            std::vector<ScriptValue> array;
            array.reserve(result.size());
            for (const auto& asset : result) array.push_back(ToScript(asset));
            script.Call(ScriptValue(std::move(array)));
            script.Release();
        }
        info = GetLoadedAssetBundle(path);
        if (info == nullptr) break;
        ++info->m_ReferencedCount;
    }
}

zindle::Routine ResourceManager::OnLoadAssetBundle(std::string path, AssetKind kind) {
    const std::string address = m_BaseDownloadingURL + path;
    std::shared_ptr<zindle::BundleFetch> fetch;
    if (kind == AssetKind::Manifest) {
        fetch = zindle::BundleFetch::Uncached(address);
    } else {
        std::vector<std::string> dependencies;
        if (m_AssetBundleManifest) dependencies = m_AssetBundleManifest->GetAllDependencies(path);
        if (!dependencies.empty()) {
            m_Dependencies[path] = dependencies;
            for (const auto& dependency : dependencies) {
                auto loaded = m_LoadedAssetBundles.find(dependency);
                if (loaded != m_LoadedAssetBundles.end()) {
                    ++loaded->second.m_ReferencedCount;
                } else if (!m_LoadRequests.contains(dependency)) {
                    co_await OnLoadAssetBundle(dependency, kind);
                }
            }
        }
        const auto hash = m_AssetBundleManifest ? m_AssetBundleManifest->GetAssetBundleHash(path)
                                                : zindle::Hash128();
        fetch = zindle::BundleCache::Fetch(address, hash);
    }
    co_await zindle::WaitFor(fetch);
    if (fetch->assetBundle()) Register(path, fetch->assetBundle());
}

void ResourceManager::Register(const std::string& path,
                               std::shared_ptr<zindle::AssetBundle> bundle) {
    // A path is registered once: a second load of it (two dependents fetching one dependency)
    // keeps the record, and its count, that is already there.
    m_LoadedAssetBundles.try_emplace(path, AssetBundleInfo{std::move(bundle), 0});
}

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
    UnloadAssetBundleInternal(*path, isThorough);
    auto dependencies = m_Dependencies.find(*path);
    if (dependencies != m_Dependencies.end()) {
        const auto list = dependencies->second;
        m_Dependencies.erase(dependencies);
        for (const auto& dependency : list) UnloadAssetBundleInternal(dependency, isThorough);
    }
    zindle::Log::Line(std::to_string(m_LoadedAssetBundles.size()) +
                      " assetbundle(s) in memory after unloading " + *path);
}

void ResourceManager::UnloadAssetBundleInternal(const std::string& path, bool isThorough) {
    AssetBundleInfo* info = GetLoadedAssetBundle(path);
    if (info == nullptr) return;
    if (--info->m_ReferencedCount > 0) return;
    if (m_LoadRequests.contains(path)) return;
    info->m_AssetBundle->Unload(isThorough);
    m_LoadedAssetBundles.erase(path);
    zindle::Log::Line(path + " has been unloaded successfully");
}

}  // namespace tovrin
