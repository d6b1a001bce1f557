// The TipsManager class; its members are bound as the class gains them.

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "ui/TipsManager.h"

namespace tovrin::bindings {

void RegisterTipsManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<TipsManager>("TipsManager")
        .Base<Manager>()
        .Constructor<>();
}

}  // namespace tovrin::bindings
