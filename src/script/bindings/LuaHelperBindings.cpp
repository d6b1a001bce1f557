// LuaHelper: the scripts' way to the managers, and two callback relays.

#include <optional>
#include <string>

#include "assets/ResourceManager.h"
#include "assets/SoundManager.h"
#include "core/ByteBuffer.h"
#include "core/DefultObjectManager.h"
#include "core/NetworkManager.h"
#include "platform/lua/ScriptHost.h"
#include "platform/reflect/ComponentType.h"
#include "script/LuaHelper.h"
#include "script/bindings/Registrations.h"
#include "ui/PanelManager.h"
#include "ui/TipsManager.h"

namespace tovrin::bindings {

namespace {

// Scripts get the registered full name of the class, or nil when no class has that name: a
// test of presence and the name to hand to GetComponent and AddComponent.
std::optional<std::string> TypeNamed(const std::string& classname) {
    const zindle::ComponentType* type = LuaHelper::GetType(classname);
    if (type == nullptr) return std::nullopt;
    return type->FullName();
}

}  // namespace

void RegisterLuaHelper(ScriptHost& host) {
    using zindle::lua::ScriptFunction;
    host.Module(zindle::lua::kFrameworkModule)
        .Class<LuaHelper>("LuaHelper")
        .StaticMethod("GetType", &TypeNamed)
        .StaticMethod("GetPanelManager", &LuaHelper::GetPanelManager)
        .StaticMethod("GetResManager", &LuaHelper::GetResManager)
        .StaticMethod("GetNetManager", &LuaHelper::GetNetManager)
        .StaticMethod("GetSoundManager", &LuaHelper::GetSoundManager)
        .StaticMethod("GetTipsManager", &LuaHelper::GetTipsManager)
        .StaticMethod("GetDefultObjectManager", &LuaHelper::GetDefultObjectManager)
        .StaticMethod("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
        .StaticMethod("OnCallLuaFunc",
                      [](const ByteBuffer& data, const ScriptFunction& func) {
                          LuaHelper::OnCallLuaFunc(data.ToBytes(), func);
                      })
        .StaticMethod("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc);
}

}  // namespace tovrin::bindings
