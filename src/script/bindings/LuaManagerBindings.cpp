// LuaManager: the script runtime's own manager, as the scripts may drive it.

#include <string>
#include <vector>

#include "platform/lua/ScriptHost.h"
#include "script/LuaManager.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// CallFunction is bound in two forms: the member pointer takes the function name with its argument
// list, and the lambda takes the name alone.
void RegisterLuaManager(ScriptHost& host) {
    using zindle::lua::ScriptValue;
    host.Module(zindle::lua::kFrameworkModule)
        .Class<LuaManager>("LuaManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("InitStart", &LuaManager::InitStart)
        .Method("DoFile", &LuaManager::DoFile)
        .Method("CallFunction", &LuaManager::CallFunction)
        .Method("CallFunction",
                [](LuaManager& manager, const std::string& funcName) {
                    // The empty braces stand for an empty argument list, so both forms run through
                    // the same native method and return its result.
                    return manager.CallFunction(funcName, {});
                })
        .Method("LuaGC", &LuaManager::LuaGC)
        .Method("Close", &LuaManager::Close);
}

}  // namespace tovrin::bindings
