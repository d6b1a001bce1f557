// The ThreadManager class; its members are bound as the class gains them.

#include "delivery/ThreadManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterThreadManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<ThreadManager>("ThreadManager")
        .Base<Manager>()
        .Constructor<>();
}

}  // namespace tovrin::bindings
