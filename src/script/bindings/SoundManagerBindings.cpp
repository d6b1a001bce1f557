// The SoundManager class; its members are bound as the class gains them.

#include "assets/SoundManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterSoundManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<SoundManager>("SoundManager")
        .Base<Manager>()
        .Constructor<>();
}

}  // namespace tovrin::bindings
