// NetworkManager: the socket layer's manager. Nothing registers one, so these are reached only
// by scripts that make one themselves.

#include "core/ByteBuffer.h"
#include "core/NetworkManager.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterNetworkManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<NetworkManager>("NetworkManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("OnInit", &NetworkManager::OnInit)
        .Method("Unload", &NetworkManager::Unload)
        .Method("CallMethod", &NetworkManager::CallMethod)
        .Method("SendConnect", &NetworkManager::SendConnect)
        .Method("SendMessage", &NetworkManager::SendMessage)
        .StaticMethod("AddEvent", &NetworkManager::AddEvent);
}

}  // namespace tovrin::bindings
