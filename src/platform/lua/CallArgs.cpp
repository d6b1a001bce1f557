/*
 * Tracks the receiver of one script call and checks arguments where no overload choice does so.
 * SetSelf records the receiver as a value or as a pointer to an ObjectRef owned elsewhere, and
 * holds a shared pointer to an engine object. SelfAlive and SelfValue work from whichever form was
 * given.
 */
#include "platform/lua/CallArgs.h"

#include "platform/lua/Invoke.h"

namespace zindle::lua {

const ScriptValue& CallArgs::Nil() {
    static const ScriptValue kNil;
    return kNil;
}

void CallArgs::SetSelf(ScriptValue self) {
    self_ = std::move(self);
    selfRef_ = nullptr;
    // The receiver must not be freed by the call it receives (a method destroying its object).
    if (self_.GetKind() == ScriptValue::Kind::Object && self_.AsObject().isEngine) {
        pinned_ = self_.AsObject().engine.Lock();
    }
}

void CallArgs::SetSelf(const ObjectRef& self) {
    // Clearing self_ keeps SelfValue from returning a value built for an earlier receiver.
    self_ = ScriptValue();
    selfRef_ = &self;
    if (self.isEngine) pinned_ = self.engine.Lock();
}

void CallArgs::SetSelf(const ObjectRef& self, std::shared_ptr<Object> pinned) {
    self_ = ScriptValue();
    selfRef_ = &self;
    pinned_ = std::move(pinned);
}

bool CallArgs::SelfAlive() const {
    if (selfRef_ == nullptr) return self_.GetKind() == ScriptValue::Kind::Object && !self_.IsNil();
    return selfRef_->isEngine ? pinned_ != nullptr : selfRef_->plain != nullptr;
}

// A receiver given by reference is turned into a value on first request and kept in the mutable
// self_, so calls that never ask skip that work.
const ScriptValue& CallArgs::SelfValue() const {
    if (selfRef_ != nullptr && self_.GetKind() == ScriptValue::Kind::Nil)
        self_ = ScriptValue(*selfRef_);
    return self_;
}

namespace detail {

namespace {

// Names for a check that has no class registry at hand.
class PlainNamer : public TypeNamer {
  public:
    std::string NameOf(std::type_index) const override { return "object"; }
};

}  // namespace

// The count must match exactly, with no defaults for missing arguments. The first mismatch is
// reported, numbered from 1.
void CheckArguments(const CallArgs& args, const std::vector<ParamSpec>& params) {
    if (static_cast<std::size_t>(args.Count()) != params.size()) {
        throw ArgumentError("expected " + std::to_string(params.size()) + " arguments, got " +
                            std::to_string(args.Count()));
    }
    PlainNamer namer;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ScriptValue& value = args[static_cast<int>(i)];
        if (params[i].match(value) == kNoMatch) {
            throw ArgumentError("argument #" + std::to_string(i + 1) + " expected " +
                                params[i].name(namer) + ", got " + value.KindName());
        }
    }
}

}  // namespace detail

}  // namespace zindle::lua
