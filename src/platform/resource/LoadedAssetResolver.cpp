/*
 * Turns an asset reference into a loaded object and a loaded object back into a reference, going
 * through Resources or the loaded bundles.
 */
#include "platform/resource/LoadedAssetResolver.h"

#include "platform/resource/AssetBundle.h"
#include "platform/resource/AssetKind.h"
#include "platform/resource/Resources.h"

namespace zindle {

std::shared_ptr<Object> LoadedAssetResolver::Resolve(const AssetRef& ref, std::type_index kind) {
    std::optional<AssetKind> wanted = AssetKindOfType(kind);
    if (!wanted || ref.IsEmpty()) return nullptr;
    if (ref.IsResource()) return Resources::Load(ref.resource, *wanted);
    std::string path = AssetBundle::PathForName(ref.bundle);
    // The home bundle is asked directly, before the search among loaded bundles.
    if (home_ != nullptr && home_->GetName() == path) return home_->LoadAsset(ref.name, *wanted);
    std::shared_ptr<AssetBundle> bundle = AssetBundle::FindLoaded(path);
    return bundle ? bundle->LoadAsset(ref.name, *wanted) : nullptr;
}

// Asks each loaded bundle in turn and takes the first match; an asset none of them knows gets no
// reference.
std::optional<AssetRef> LoadedAssetResolver::NameOf(const Object& asset) {
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        if (auto name = bundle->NameOfLoaded(asset))
            return AssetRef::InBundle(bundle->GetName(), *name);
    }
    return std::nullopt;
}

}  // namespace zindle
