#include "script/LuaMonoComponent.h"

namespace tovrin {

std::shared_ptr<zindle::Component> LuaMonoComponent::MakeCopy() const {
    auto copy = std::make_shared<LuaMonoComponent>(*this);
    copy->callback = {};
    return copy;
}

void LuaMonoComponent::OnDestroy() {
    // Dropped before the call, so an error raised by it still leaves nothing held.
    zindle::lua::ScriptFunction last = std::move(callback);
    callback = {};
    if (last) last.Call(std::string("OnDestroy"));
}

}  // namespace tovrin
