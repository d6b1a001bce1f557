#pragma once
// A list of callbacks a UI component invokes (a button's click, a scroll view's change).

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zindle::ui {

/// Listeners are called in the order added. Invoke calls the listeners present when it starts:
/// one added or removed by a listener takes effect from the next Invoke. An exception escaping
/// a listener leaves Invoke at once (later listeners are not called) and reaches the caller.
/// Copying a component copies none of its listeners (they belong to the original): a copied
/// event starts empty.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) = delete;

    /// Adds a listener; returns its id for RemoveListener. Throws std::invalid_argument for an
    /// empty function.
    ListenerId AddListener(Listener listener) {
        if (!listener) throw std::invalid_argument("UiEvent: no listener given");
        ListenerId id = nextId_++;
        entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    /// Removes one listener; returns whether it was there.
    bool RemoveListener(ListenerId id) {
        return std::erase_if(entries_, [&](const Entry& entry) { return entry.id == id; }) > 0;
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t GetListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& entry : snapshot) (*entry.listener)(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace zindle::ui
