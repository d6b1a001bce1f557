// The panel behaviour's click registry for scripts.

#include "platform/lua/ScriptHost.h"
#include "script/LuaBehaviour.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// With View as its base, a LuaBehaviour also offers scripts the OnMessage forms bound in
// RegisterFrameworkBases, next to the click methods added here.
void RegisterLuaBehaviour(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<LuaBehaviour>("LuaBehaviour")
        .Base<View>()
        .Constructor<>()
        .Method("AddClick", &LuaBehaviour::AddClick)
        .Method("RemoveClick", &LuaBehaviour::RemoveClick)
        .Method("ClearClick", &LuaBehaviour::ClearClick)
        .Method("SetUseAssetBundleName", &LuaBehaviour::SetUseAssetBundleName);
}

}  // namespace tovrin::bindings
