#pragma once
// The arguments and results of one call from a script into a bound native operation.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/lua/ScriptConvert.h"

namespace zindle::lua {

/// Filled by the host for each call; a bound operation reads its arguments and hands back its
/// results. Lives for the duration of the call only.
class CallArgs {
  public:
    /// `name` is "Class.Member" (or the function name), used in messages; it must outlive the call.
    explicit CallArgs(const std::string& name) : name_(&name) {}

    /// Script arguments, the receiver of an instance call excluded.
    int Count() const { return static_cast<int>(values_.size()); }
    /// Argument `index` (0-based); nil past the end.
    const ScriptValue& operator[](int index) const;
    const std::vector<ScriptValue>& Values() const { return values_; }
    /// Argument `index` converted to T.
    template <class T>
    T Get(int index) const {
        return ScriptConvert<T>::From((*this)[index]);
    }

    /// The receiver of an instance call as T (the bound class or one of its bases). The host has
    /// checked that it is present and of the right class before the operation runs.
    template <class T>
    T& Self() const;
    const ScriptValue& SelfValue() const { return self_; }

    void Return(ScriptValue value) { results_.push_back(std::move(value)); }
    const std::vector<ScriptValue>& Results() const { return results_; }

    const std::string& Name() const { return *name_; }

    /// Host side: fill the call.
    void Add(ScriptValue value) { values_.push_back(std::move(value)); }
    /// The receiver; an engine receiver is pinned for the duration of the call.
    void SetSelf(ScriptValue self);

  private:
    const std::string* name_;
    std::vector<ScriptValue> values_;
    ScriptValue self_;
    std::shared_ptr<Object> pinned_;
    std::vector<ScriptValue> results_;
};

template <class T>
T& CallArgs::Self() const {
    T* self = detail::ObjectPointer<T>(self_);
    if (self == nullptr) throw MissingObjectError("the receiver of " + Name() + " is absent");
    return *self;
}

}  // namespace zindle::lua
