// The PanelManager class; its members are bound as the class gains them.

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "ui/PanelManager.h"

namespace tovrin::bindings {

void RegisterPanelManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<PanelManager>("PanelManager")
        .Base<Manager>()
        .Constructor<>();
}

}  // namespace tovrin::bindings
