#pragma once
// The arguments and results of one call from a script into a bound native operation.

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/lua/ScriptConvert.h"

namespace zindle::lua {

namespace detail {

/// Values kept in place up to N, in a vector beyond: a call with few arguments allocates nothing.
template <std::size_t N>
class InlineValues {
  public:
    InlineValues() = default;
    InlineValues(const InlineValues&) = delete;
    InlineValues& operator=(const InlineValues&) = delete;
    ~InlineValues() {
        if (spill_.empty()) std::destroy_n(Inline(), count_);
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const ScriptValue* data() const { return spill_.empty() ? Inline() : spill_.data(); }
    const ScriptValue& front() const { return data()[0]; }
    const ScriptValue& operator[](std::size_t index) const { return data()[index]; }
    std::span<const ScriptValue> span() const { return {data(), count_}; }

    /// Makes the value in place while there is room.
    template <class... A>
    void emplace_back(A&&... args) {
        if (spill_.empty() && count_ < N) {
            new (Inline() + count_) ScriptValue(std::forward<A>(args)...);
            ++count_;
        } else {
            push_back(ScriptValue(std::forward<A>(args)...));
        }
    }

    void push_back(ScriptValue value) {
        if (spill_.empty() && count_ < N) {
            new (Inline() + count_) ScriptValue(std::move(value));
        } else {
            if (spill_.empty()) {
                // Moved out to the vector once the place is full.
                spill_.reserve(2 * N);
                for (std::size_t i = 0; i < count_; ++i) spill_.push_back(std::move(Inline()[i]));
                std::destroy_n(Inline(), count_);
            }
            spill_.push_back(std::move(value));
        }
        ++count_;
    }

  private:
    ScriptValue* Inline() { return std::launder(reinterpret_cast<ScriptValue*>(storage_)); }
    const ScriptValue* Inline() const {
        return std::launder(reinterpret_cast<const ScriptValue*>(storage_));
    }

    alignas(ScriptValue) unsigned char storage_[N * sizeof(ScriptValue)];
    std::size_t count_ = 0;
    std::vector<ScriptValue> spill_;
};

/// The dynamic types last found to be (or not to be) T's, by the address of their identity: a
/// type's answer never changes. Per thread, as receivers are checked on the host's thread.
template <class T>
struct KindMemo {
    static constexpr unsigned kSize = 4;
    const std::type_info* types[kSize] = {};
    bool answers[kSize] = {};
    unsigned next = 0;
};
template <class T>
inline thread_local KindMemo<T> kindMemo;

/// `object` seen as the engine class T, or nullptr. The exact class needs no dynamic cast, nor
/// does a class derived from T once its answer is remembered (a receiver of a base class's
/// member is most often of the same few classes).
template <class T>
T* CastEngineObject(Object* object) {
    if constexpr (requires { static_cast<T*>(object); }) {
        const std::type_info& type = typeid(*object);
        if (&type == &typeid(T)) return static_cast<T*>(object);
        KindMemo<T>& memo = kindMemo<T>;
        for (unsigned i = 0; i < KindMemo<T>::kSize; ++i) {
            if (memo.types[i] == &type) return memo.answers[i] ? static_cast<T*>(object) : nullptr;
        }
        T* cast = dynamic_cast<T*>(object);
        memo.types[memo.next] = &type;
        memo.answers[memo.next] = cast != nullptr;
        memo.next = (memo.next + 1) % KindMemo<T>::kSize;
        return cast;
    } else {
        return dynamic_cast<T*>(object);
    }
}

}  // namespace detail

/// Filled by the host for each call; a bound operation reads its arguments and hands back its
/// results. Lives for the duration of the call only.
class CallArgs {
  public:
    /// `name` is "Class.Member" (or the function name), used in messages; it must outlive the call.
    explicit CallArgs(const std::string& name) : name_(&name) {}
    CallArgs(const CallArgs&) = delete;
    CallArgs& operator=(const CallArgs&) = delete;

    /// Script arguments, the receiver of an instance call excluded.
    int Count() const { return static_cast<int>(values_.size()); }
    /// Argument `index` (0-based); nil past the end.
    const ScriptValue& operator[](int index) const {
        if (index < 0 || index >= Count()) return Nil();
        return values_[static_cast<std::size_t>(index)];
    }
    std::span<const ScriptValue> Values() const { return values_.span(); }
    /// Argument `index` converted to T.
    template <class T>
    T Get(int index) const {
        return ScriptConvert<T>::From((*this)[index]);
    }

    /// The receiver of an instance call as T (the bound class or one of its bases). The host has
    /// checked that it is present and of the right class before the operation runs.
    template <class T>
    T& Self() const;
    const ScriptValue& SelfValue() const;

    void Return(ScriptValue value) { results_.push_back(std::move(value)); }
    std::span<const ScriptValue> Results() const { return results_.span(); }

    const std::string& Name() const { return *name_; }

    /// Host side: fill the call.
    void Add(ScriptValue value) { values_.push_back(std::move(value)); }
    /// The same, making the argument in place from a plain value (or nil without one).
    template <class... V>
    void AddPlain(V... value) {
        values_.emplace_back(value...);
    }
    /// The receiver; an engine receiver is pinned for the duration of the call.
    void SetSelf(ScriptValue self);
    /// The receiver as the object of a script proxy, which outlives the call; pinned likewise.
    void SetSelf(const ObjectRef& self);
    /// The same with the engine receiver pinned already (`pinned` holds it).
    void SetSelf(const ObjectRef& self, std::shared_ptr<Object> pinned);
    /// False when the receiver given is a destroyed engine object or an empty plain one.
    bool SelfAlive() const;

  private:
    static const ScriptValue& Nil();

    const std::string* name_;
    detail::InlineValues<4> values_;
    /// The receiver given as a value; made from selfRef_ when asked for.
    mutable ScriptValue self_;
    const ObjectRef* selfRef_ = nullptr;
    /// The pinned engine receiver.
    std::shared_ptr<Object> pinned_;
    detail::InlineValues<2> results_;
};

template <class T>
T& CallArgs::Self() const {
    T* self = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        // The pinned receiver; once destroyed during the call it is absent, as through a handle.
        if (pinned_ && !pinned_->IsDestroyed()) self = detail::CastEngineObject<T>(pinned_.get());
    } else {
        if (selfRef_ != nullptr) {
            self = detail::ObjectRefPointer<T>(*selfRef_);
        } else {
            self = detail::ObjectPointer<T>(self_);
        }
    }
    if (self == nullptr) throw MissingObjectError("the receiver of " + Name() + " is absent");
    return *self;
}

}  // namespace zindle::lua
