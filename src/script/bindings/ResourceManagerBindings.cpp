// ResourceManager: bundle loads for scripts. The callback gets one argument, the array of loaded
// assets in the order of the names (nil where a bundle lacks an asset). LoadTemplate takes one
// asset name (the callback is wrapped as a native callback and dropped after its call) or an
// array of names (the callback is held as a script function and released after its call).

#include <string>
#include <vector>

#include "assets/ResourceManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterResourceManager(ScriptHost& host) {
    using R = ResourceManager;
    using Names = std::vector<std::string>;
    using zindle::lua::ScriptFunction;
    host.Module(zindle::lua::kFrameworkModule)
        .Class<R>("ResourceManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("Initialize", &R::Initialize)
        .Method("LoadTemplate",
                [](R& manager, const std::string& abName, const std::string& assetName,
                   R::NativeCallback func) {
                    manager.LoadTemplate(abName, assetName, std::move(func));
                })
        .Method(
            "LoadTemplate",
            [](R& manager, const std::string& abName, const Names& assetNames,
               ScriptFunction func) { manager.LoadTemplate(abName, assetNames, std::move(func)); })
        .Method("LoadMaterial", &R::LoadMaterial)
        .Method("LoadTexture", &R::LoadTexture)
        .Method("LoadWav", &R::LoadWav)
        .Method("UnloadAssetBundle", &R::UnloadAssetBundle);
}

}  // namespace tovrin::bindings
