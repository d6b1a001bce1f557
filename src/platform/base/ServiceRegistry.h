#pragma once
// Services of the engine looked up by their type: the SDK layers and the like, which the engine
// owns but does not know.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace zindle {

/// Owns one service per type. Services are destroyed in the reverse order of their setting, so a
/// later service may use an earlier one until it is gone. Main thread only.
class ServiceRegistry {
  public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { Clear(); }

    /// Sets (or replaces) the service of type T.
    template <class T>
    void Set(std::unique_ptr<T> service) {
        auto key = std::type_index(typeid(T));
        Remove(key);
        order_.push_back(key);
        services_[key] =
            std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
    }
    /// The service of type T; throws std::logic_error when none is set.
    template <class T>
    T& Get() const {
        auto found = services_.find(std::type_index(typeid(T)));
        if (found == services_.end()) {
            throw std::logic_error(std::string("no engine service of type ") + typeid(T).name());
        }
        return *static_cast<T*>(found->second.get());
    }
    template <class T>
    bool Has() const {
        return services_.contains(std::type_index(typeid(T)));
    }
    void Clear() {
        while (!order_.empty()) Remove(order_.back());
    }

  private:
    void Remove(std::type_index key) {
        services_.erase(key);
        std::erase(order_, key);
    }

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> order_;
};

}  // namespace zindle
