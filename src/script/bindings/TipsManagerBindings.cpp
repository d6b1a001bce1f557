// The tips manager as scripts reach it.

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "ui/TipsManager.h"

namespace tovrin::bindings {

void RegisterTipsManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<TipsManager>("TipsManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("ShowTips", &TipsManager::ShowTips);
}

}  // namespace tovrin::bindings
