#pragma once
// The socket layer's manager. The start-up command never creates it, so nothing reaches it in a
// run of the game; it is bound for scripts all the same. There is no socket client behind it:
// the operations that would use one only log a warning.

#include <optional>
#include <string>
#include <vector>

#include "core/Base.h"
#include "platform/lua/ScriptValue.h"

namespace tovrin {

class ByteBuffer;

class NetworkManager : public Manager {
  public:
    void OnInit() {}
    void Unload() {}
    /// Calls the script function Network.<func> with the arguments; its results, or nothing.
    std::optional<std::vector<zindle::lua::ScriptValue>> CallMethod(
        const std::string& func, const std::vector<zindle::lua::ScriptValue>& args);
    /// Logs the warning "NetworkManager.SendConnect: no socket client".
    void SendConnect();
    /// Logs the warning "NetworkManager.SendMessage: no socket client".
    void SendMessage(const ByteBuffer& buffer);
    /// Logs the warning "NetworkManager.AddEvent: no socket client".
    static void AddEvent(int event, const ByteBuffer& data);

    std::string TypeName() const override { return "NetworkManager"; }
};

}  // namespace tovrin
