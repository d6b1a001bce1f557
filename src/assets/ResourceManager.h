#pragma once
// The one place content is loaded from asset bundles. Short names become manifest paths; each
// bundle is fetched once with its dependencies and shared; concurrent requests for a bundle are
// served in order by one loading routine; bundles are counted and unloaded on request.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Base.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/resource/AssetBundle.h"
#include "platform/resource/AssetBundleManifest.h"
#include "platform/resource/AssetKind.h"
#include "platform/scene/Routine.h"

namespace tovrin {

struct AssetBundleInfo {
    std::shared_ptr<zindle::AssetBundle> m_AssetBundle;
    int m_ReferencedCount = 0;
    /// Loaded bundles whose dependency record names this one; it stays loaded while any does.
    int m_DependentCount = 0;
};

class ResourceManager : public Manager {
  public:
    using Assets = std::vector<std::shared_ptr<zindle::Object>>;
    /// Receives the loaded assets in the order of the names; an asset the bundle lacks is null.
    using NativeCallback = std::function<void(const Assets&)>;

    struct LoadAssetRequest {
        zindle::AssetKind assetType;
        std::vector<std::string> assetNames;
        zindle::lua::ScriptFunction luaFunc;
        NativeCallback sharpFunc;
    };

    /// Loads the manifest asset "AssetBundleManifest" of the bundle `manifestName`, then calls
    /// `initOK`. Never calls it when the manifest cannot be loaded.
    void Initialize(const std::string& manifestName, std::function<void()> initOK);
    void LoadTemplate(const std::string& abName, const std::string& assetName, NativeCallback func);
    void LoadTemplate(const std::string& abName, const std::vector<std::string>& assetNames,
                      NativeCallback func);
    void LoadTemplate(const std::string& abName, const std::vector<std::string>& assetNames,
                      zindle::lua::ScriptFunction func);
    void LoadMaterial(const std::string& abName, const std::vector<std::string>& assetNames,
                      zindle::lua::ScriptFunction func);
    void LoadTexture(const std::string& abName, const std::vector<std::string>& assetNames,
                     zindle::lua::ScriptFunction func);
    void LoadWav(const std::string& abName, const std::vector<std::string>& assetNames,
                 NativeCallback fun);
    /// Releases one reference of the bundle. A bundle is unloaded once it has no references, no
    /// pending requests and no loaded dependents; unloading it releases its dependencies in turn.
    /// `isThorough` also destroys the assets already loaded from bundles that are unloaded.
    void UnloadAssetBundle(const std::string& abName, bool isThorough);

    /// The manifest path a bundle name resolves to, or nothing (with an error line).
    std::optional<std::string> GetRealAssetPath(const std::string& abName) const;
    /// The registered bundle of the path, provided its recorded dependencies are registered too.
    AssetBundleInfo* GetLoadedAssetBundle(const std::string& path);
    const std::vector<std::string>& AllManifest() const { return m_AllManifest; }
    bool HasPendingRequests(const std::string& path) const { return m_LoadRequests.contains(path); }

    std::string TypeName() const override { return "ResourceManager"; }

  private:
    void LoadAsset(zindle::AssetKind kind, const std::string& abName,
                   std::vector<std::string> assetNames, NativeCallback action,
                   zindle::lua::ScriptFunction func);
    zindle::Routine OnLoadAsset(std::string path, zindle::AssetKind kind);
    zindle::Routine OnLoadAssetBundle(std::string path, zindle::AssetKind kind);
    void UnloadAssetBundleInternal(const std::string& path, bool isThorough);
    void Register(const std::string& path, std::shared_ptr<zindle::AssetBundle> bundle,
                  std::vector<std::string> dependencies);
    /// Takes one dependent from each bundle in `dependencies` and unloads those left unused.
    void ReleaseDependencies(const std::vector<std::string>& dependencies, bool isThorough);
    /// Whether the loader of `from`, following what each loader waits for, waits for `target`.
    bool WaitsFor(const std::string& from, const std::string& target) const;

    std::string m_BaseDownloadingURL;
    std::vector<std::string> m_AllManifest;
    std::shared_ptr<zindle::AssetBundleManifest> m_AssetBundleManifest;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    std::map<std::string, AssetBundleInfo> m_LoadedAssetBundles;
    std::map<std::string, std::vector<LoadAssetRequest>> m_LoadRequests;
    // Bundles whose loader runs, and the dependency each of those loaders waits for: one loader
    // per bundle, and a dependency cycle is caught instead of waited on forever.
    std::set<std::string> m_LoadingBundles;
    std::map<std::string, std::string> m_WaitingOn;
};

}  // namespace tovrin
