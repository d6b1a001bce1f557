#pragma once
// How scene files name assets, and the hook through which those names become loaded assets.
// Asset bundles plug in an AssetResolver; until one is given, fields that hold a loaded asset
// cannot be filled, while fields of type AssetRef keep the name for the component to resolve.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace zindle {

class Object;

/// Names one asset: either `name` inside the asset bundle `bundle` (a bundle path such as
/// "ui/bag"), or the packaged resource at `resource` (such as "Loading/Bar"). Exactly one of the
/// two forms is used; IsEmpty() means "no asset".
struct AssetRef {
    std::string bundle;
    std::string name;
    std::string resource;

    static AssetRef InBundle(std::string bundle, std::string name) {
        return {std::move(bundle), std::move(name), {}};
    }
    static AssetRef Resource(std::string path) { return {{}, {}, std::move(path)}; }

    bool IsResource() const { return !resource.empty(); }
    bool IsEmpty() const { return bundle.empty() && name.empty() && resource.empty(); }
    /// "bundle:name" or "resource:path", for messages.
    std::string Describe() const {
        return IsResource() ? "resource:" + resource : bundle + ":" + name;
    }

    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

/// Turns asset names into loaded assets while a scene file is read, and back while one is
/// written. Called on the main thread only, synchronously.
class AssetResolver {
  public:
    virtual ~AssetResolver() = default;
    /// The asset named by `ref` whose C++ type is (or derives from) `kind`, or nullptr when there
    /// is no such asset. The resolver keeps ownership rules of its own (a bundle may hold it too).
    virtual std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index kind) = 0;
    /// The name under which `asset` can be found again, for writing a file back; nullopt when the
    /// resolver does not know the asset.
    virtual std::optional<AssetRef> NameOf(const Object& asset) {
        (void)asset;
        return std::nullopt;
    }
};

}  // namespace zindle
