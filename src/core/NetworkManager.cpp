/*
 * Passes script calls on to the "Network" module through Util, and answers each socket operation
 * with a warning alone; the buffers and event numbers handed in are dropped unread.
 */
#include "core/NetworkManager.h"

#include "core/ByteBuffer.h"
#include "core/Util.h"
#include "platform/base/Log.h"

namespace tovrin {

std::optional<std::vector<zindle::lua::ScriptValue>> NetworkManager::CallMethod(
    const std::string& func, const std::vector<zindle::lua::ScriptValue>& args) {
    return Util::CallMethod("Network", func, args);
}

void NetworkManager::SendConnect() {
    zindle::Log::Warning("NetworkManager.SendConnect: no socket client");
}

void NetworkManager::SendMessage(const ByteBuffer&) {
    zindle::Log::Warning("NetworkManager.SendMessage: no socket client");
}

void NetworkManager::AddEvent(int, const ByteBuffer&) {
    zindle::Log::Warning("NetworkManager.AddEvent: no socket client");
}

}  // namespace tovrin
