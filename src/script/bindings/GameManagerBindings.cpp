// GameManager: the boot manager's version queries and boot steps.

#include <cstdint>

#include "delivery/GameManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "script/bindings/ScriptDateTime.h"
#include "ui/LoadingComponent.h"

namespace tovrin::bindings {

// ConvertDateTimeInt has two forms, one for a date table and one for a number of seconds. Both go
// to ScriptTimestampOf, as do the forms of the same name in GameTools, so the two classes give
// equal results for equal input.
void RegisterGameManager(ScriptHost& host) {
    // This class sits in the framework module, while its base Manager is bound in the global
    // module by RegisterFrameworkBases.
    host.Module(zindle::lua::kFrameworkModule)
        .Class<GameManager>("GameManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("GetLoading", &GameManager::GetLoading)
        .Method("GetGameVersion", &GameManager::GetGameVersion)
        .Method("GetGameVersionName", &GameManager::GetGameVersionName)
        .Method("GetTovrinVersion", &GameManager::GetTovrinVersion)
        .Method("CheckExtractResource", &GameManager::CheckExtractResource)
        .Method("OnResourceInited", &GameManager::OnResourceInited)
        .StaticMethod("ConvertDateTimeInt",
                      [](const zindle::lua::ScriptTable& time) { return ScriptTimestampOf(time); })
        .StaticMethod("ConvertDateTimeInt",
                      [](std::int64_t seconds) { return ScriptTimestampOf(seconds); });
}

}  // namespace tovrin::bindings
