#pragma once
// Whether a component is of a kind (a class or an interface), without a dynamic_cast per test.

#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zindle {

namespace kind_detail {

/// A small number for the concrete class `type`, the same on every thread: 1, 2, 3...
std::uint32_t ClassIndex(const std::type_info& type);

/// The answers for one kind, by class index: 0 not asked yet, 1 yes, 2 no. A class's answer
/// never changes, so nothing invalidates an entry. One table per thread, so that objects built
/// off the main thread (templates) need no lock.
template <class T>
std::vector<std::uint8_t>& Answers() {
    thread_local std::vector<std::uint8_t> answers;
    return answers;
}

}  // namespace kind_detail

/// Whether `component` is a T (a class derived from it, or implementing it). The first test of
/// each concrete class asks dynamic_cast; later ones read the answer by the class's index.
template <class T, class C>
bool IsKind(const C& component) {
    static_assert(std::is_base_of_v<Component, C>, "IsKind tests components");
    if constexpr (std::is_base_of_v<T, C>) {
        return true;
    } else {
        std::uint32_t index = component.kindIndex_;
        if (index == 0) index = component.kindIndex_ = kind_detail::ClassIndex(typeid(component));
        auto& answers = kind_detail::Answers<T>();
        if (index >= answers.size()) answers.resize(index + 1, 0);
        if (answers[index] == 0) answers[index] = dynamic_cast<const T*>(&component) ? 1 : 2;
        return answers[index] == 1;
    }
}

/// `component` as a T, or null when it is not one (dynamic_cast's answer).
template <class T, class C>
T* KindCast(C* component) {
    if (component == nullptr || !IsKind<std::remove_const_t<T>>(*component)) return nullptr;
    if constexpr (std::is_base_of_v<C, std::remove_const_t<T>>) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);  // an interface: a cross cast, and known to succeed
    }
}

/// The shared pointer seen as a T, or null (dynamic_pointer_cast's answer).
template <class T, class C>
std::shared_ptr<T> KindCast(const std::shared_ptr<C>& component) {
    if (!component || !IsKind<T>(*component)) return nullptr;
    if constexpr (std::is_base_of_v<C, T>) {
        return std::static_pointer_cast<T>(component);
    } else {
        return std::dynamic_pointer_cast<T>(component);
    }
}

}  // namespace zindle
