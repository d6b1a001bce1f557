/*
 * Keeps one store per engine as an engine service, created by the first lookup and reused by later
 * ones.
 */
#include "platform/resource/AssetStore.h"

#include "platform/scene/Engine.h"

namespace zindle {

AssetStore& AssetStore::Of(Engine& engine) {
    if (!engine.HasService<AssetStore>()) engine.SetService(std::make_unique<AssetStore>());
    return engine.Service<AssetStore>();
}

AssetStore* AssetStore::OfCurrent() {
    return Engine::HasCurrent() ? &Of(Engine::Current()) : nullptr;
}

}  // namespace zindle
