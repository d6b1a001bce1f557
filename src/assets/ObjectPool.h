#pragma once
// A pool of plain objects with optional actions on get and on release.

#include <functional>
#include <memory>
#include <stack>

#include "platform/base/Log.h"

namespace tovrin {

template <class T>
class ObjectPool {
  public:
    using Element = std::shared_ptr<T>;
    using Action = std::function<void(const Element&)>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    /// The top idle element, after the get action; nothing (and no action) when none is idle.
    Element Get() {
        if (m_Stack.empty()) return nullptr;
        Element element = m_Stack.top();
        m_Stack.pop();
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    /// Stores the element after the release action. Releasing the element that is already on
    /// top is reported, and it is stored again all the same.
    void Release(const Element& element) {
        if (!m_Stack.empty() && m_Stack.top() == element) {
            zindle::Log::Error(
                "Internal error. Trying to destroy object that is already released to pool.");
        }
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push(element);
    }

    /// Set by the owner; the pool never changes it.
    int countAll = 0;
    int countActive() const { return countAll - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

  private:
    std::stack<Element> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

}  // namespace tovrin
