#include "script/LuaMonoComponent.h"

namespace tovrin {

void LuaMonoComponent::OnDestroy() {
    // Dropped before the call, so an error raised by it still leaves nothing held.
    zindle::lua::ScriptFunction last = std::move(callback);
    callback = {};
    if (last) last.Call(std::string("OnDestroy"));
}

}  // namespace tovrin
