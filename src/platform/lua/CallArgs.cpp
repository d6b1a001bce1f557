#include "platform/lua/CallArgs.h"

namespace zindle::lua {

const ScriptValue& CallArgs::operator[](int index) const {
    static const ScriptValue kNil;
    if (index < 0 || index >= Count()) return kNil;
    return values_[static_cast<std::size_t>(index)];
}

void CallArgs::SetSelf(ScriptValue self) {
    self_ = std::move(self);
    // The receiver must not be freed by the call it receives (a method destroying its object).
    if (self_.GetKind() == ScriptValue::Kind::Object && self_.AsObject().isEngine) {
        pinned_ = self_.AsObject().engine.Lock();
    }
}

}  // namespace zindle::lua
