#pragma once
// Whether a component is of a kind (a class or an interface), without a dynamic_cast per test.

#include "platform/scene/Component.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace zindle {

namespace kind_detail {

/// A small number for the concrete class `type`, the same on every thread: 1, 2, 3...
std::uint32_t ClassIndex(const std::type_info& type);

/// Class indices past this are answered by dynamic_cast each time.
constexpr std::uint32_t kMaxClasses = 1024;

/// The answers for one kind, by class index: 0 not asked yet, 1 yes, 2 no. A class's answer
/// never changes, so nothing invalidates an entry; threads that race to fill one write the same
/// value.
template <class T>
inline std::atomic<std::uint8_t> answers[kMaxClasses];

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
        if (index >= kind_detail::kMaxClasses) return dynamic_cast<const T*>(&component) != nullptr;
        auto& answer = kind_detail::answers<T>[index];
        std::uint8_t known = answer.load(std::memory_order_relaxed);
        if (known == 0) {
            known = dynamic_cast<const T*>(&component) != nullptr ? 1 : 2;
            answer.store(known, std::memory_order_relaxed);
        }
        return known == 1;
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
