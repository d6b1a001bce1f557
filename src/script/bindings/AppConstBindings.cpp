// AppConst: the constants scripts read and the process-wide settings they may change.

#include <string>

#include "core/AppConst.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// Registers static members only, with no constructor, so scripts use AppConst through its class
// name. The entries from UpdateMode to SocketAddress are bound to the variables themselves, so a
// value assigned by a script is the one native code reads afterwards.
void RegisterAppConst(ScriptHost& host) {
    // The five lambdas build a std::string on each read; the other entries name the AppConst
    // member directly.
    host.Module(zindle::lua::kFrameworkModule)
        .Class<AppConst>("AppConst")
        .StaticReadOnly("AppName", [] { return std::string(AppConst::AppName); })
        .StaticReadOnly("LuaTempDir", [] { return std::string(AppConst::LuaTempDir); })
        .StaticReadOnly("AppPrefix", [] { return std::string(AppConst::AppPrefix); })
        .StaticReadOnly("ExtName", [] { return std::string(AppConst::ExtName); })
        .StaticReadOnly("AssetDir", [] { return std::string(AppConst::AssetDir); })
        .StaticReadOnly("VersionUrl", &AppConst::VersionUrl)
        .StaticReadOnly("FrameworkRoot", &AppConst::FrameworkRoot)
        .StaticProperty("UpdateMode", &AppConst::UpdateMode)
        .StaticProperty("WebUrl", &AppConst::WebUrl)
        .StaticProperty("UserId", &AppConst::UserId)
        .StaticProperty("SocketPort", &AppConst::SocketPort)
        .StaticProperty("SocketAddress", &AppConst::SocketAddress);
}

}  // namespace tovrin::bindings
