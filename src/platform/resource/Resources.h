#pragma once
// The packaged resources: assets shipped as plain files in the application data path's
// "Resources/" folder, loaded by path without extension ("Sound/click" finds
// Resources/Sound/click.wav). Also the pool of assets kept alive until nothing uses them.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/resource/AssetKind.h"
#include "platform/scene/Object.h"

namespace zindle {

/// Class-wide faces over the running engine's AssetStore (destroying the engine forgets what
/// was loaded). Main thread only. An asset counts as used while something other than this class
/// holds a std::shared_ptr to it (a component's field, a cache, another asset); handles do not
/// count.
class Resources {
  public:
    /// The folder's name inside the application data path.
    static constexpr std::string_view kFolderName = "Resources";

    /// The current engine's application data path followed by "/Resources".
    static std::filesystem::path Folder();

    /// The asset at `path` ("Loading/Bar": folders, then the asset name, matched exactly) of a
    /// kind serving `kind` (AssetKindServes); the first such file in name order when several
    /// match. The same object comes back while it is loaded. Returns null when there is no such
    /// file (no log line), and null with an error line when the file cannot be built. Throws
    /// std::logic_error when no engine runs.
    static std::shared_ptr<Object> Load(std::string_view path, AssetKind kind = AssetKind::Any);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto kind = AssetKindOfType(typeid(T));
        return kind ? std::dynamic_pointer_cast<T>(Load(path, *kind)) : nullptr;
    }

    /// Frees every asset loaded here, or handed over with KeepUntilUnused, that nothing uses
    /// any more (also those only other such assets use). Returns how many were freed (0 when
    /// no engine runs).
    static std::size_t UnloadUnusedAssets();
    /// Keeps `asset` alive until an UnloadUnusedAssets finds it unused (bundles unloaded
    /// without destroying their assets hand them over here); without an engine it is left to
    /// whoever holds it.
    static void KeepUntilUnused(std::shared_ptr<Object> asset);
    /// Assets held here now: loaded resources and those kept until unused.
    static std::size_t HeldCount();

  private:
    static std::shared_ptr<Object> LoadFile(const std::filesystem::path& file,
                                            const std::string& shown, AssetKind kind);
};

}  // namespace zindle
