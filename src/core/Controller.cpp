/*
 * Routes a notification to the command bound to its name or, when there is none, to the views
 * subscribed to it. ExecuteCommand picks the receivers under m_syncRoot and runs them after
 * releasing it, so a command or view may itself register, remove or send. Views are held weakly,
 * so a subscription does not keep one alive, and FindView drops the expired entries. Instance
 * makes the shared controller on demand under a lock of its own.
 */
#include "core/Controller.h"

#include <algorithm>
#include <optional>

namespace tovrin {

// Callers read this pointer without the lock; owned_ holds the object and is changed only under
// m_staticSyncRoot.
std::atomic<Controller*> Controller::m_instance{nullptr};
std::unique_ptr<Controller> Controller::owned_;
std::mutex Controller::m_staticSyncRoot;

Controller::Controller() {
    InitializeController();
}

void Controller::InitializeController() {
    m_commandMap.clear();
    m_viewCmdMap.clear();
}

Controller& Controller::Instance() {
    // Check, lock, check again: the lock is taken only while the instance is made.
    Controller* instance = m_instance.load(std::memory_order_acquire);
    if (instance != nullptr) return *instance;
    std::lock_guard lock(m_staticSyncRoot);
    // Another thread may have made the instance while this one waited. Relaxed order is enough
    // because the mutex already orders that store.
    instance = m_instance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        owned_.reset(new Controller());
        instance = owned_.get();
        // Stored last and with release order, so a thread that sees the pointer also sees the
        // finished object.
        m_instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void Controller::ResetInstance() {
    std::lock_guard lock(m_staticSyncRoot);
    // References returned earlier by Instance are no longer valid after this call.
    m_instance.store(nullptr, std::memory_order_release);
    owned_.reset();
}

void Controller::ExecuteCommand(const IMessage& message) {
    // Copies that outlive the lock: the maps may change while the receivers run, and the shared
    // pointers keep the views alive through their OnMessage calls.
    std::optional<CommandKind> kind;
    std::vector<std::shared_ptr<IView>> views;
    {
        std::lock_guard lock(m_syncRoot);
        auto found = m_commandMap.find(message.Name());
        if (found != m_commandMap.end()) {
            kind = found->second;
        } else {
            for (auto& entry : m_viewCmdMap) {
                auto view = entry.view.lock();
                if (view && std::find(entry.names.begin(), entry.names.end(), message.Name()) !=
                                entry.names.end()) {
                    views.push_back(std::move(view));
                }
            }
        }
    }
    if (kind) {
        auto command = (*kind)();
        // When the kind makes something that is not an ICommand, the cast gives null and the
        // notification ends without reaching any view.
        if (auto* executable = dynamic_cast<ICommand*>(command.get())) executable->Execute(message);
    }
    for (auto& view : views) view->OnMessage(message);
}

void Controller::RegisterCommand(const std::string& messageName, CommandKind commandType) {
    std::lock_guard lock(m_syncRoot);
    // A later registration under the same name replaces the earlier kind.
    m_commandMap[messageName] = std::move(commandType);
}

// The caller must hold m_syncRoot, and the returned pointer is good only until m_viewCmdMap next
// changes.
Controller::ViewEntry* Controller::FindView(const std::shared_ptr<IView>& view) {
    // Views that no longer exist are forgotten, so a new object at the same address is not
    // mistaken for them.
    std::erase_if(m_viewCmdMap, [](const ViewEntry& entry) { return entry.view.expired(); });
    for (auto& entry : m_viewCmdMap) {
        if (entry.view.lock() == view) return &entry;
    }
    return nullptr;
}

void Controller::RegisterViewCommand(const std::shared_ptr<IView>& view,
                                     const std::vector<std::string>& commandNames) {
    if (!view) return;
    std::lock_guard lock(m_syncRoot);
    ViewEntry* entry = FindView(view);
    if (entry == nullptr) {
        m_viewCmdMap.push_back({view, {}});
        entry = &m_viewCmdMap.back();
    }
    for (auto& name : commandNames) {
        // Skipping names already present means a view that subscribes twice is still told once per
        // notification.
        if (std::find(entry->names.begin(), entry->names.end(), name) == entry->names.end()) {
            entry->names.push_back(name);
        }
    }
}

bool Controller::HasCommand(const std::string& messageName) {
    std::lock_guard lock(m_syncRoot);
    return m_commandMap.contains(messageName);
}

void Controller::RemoveCommand(const std::string& messageName) {
    std::lock_guard lock(m_syncRoot);
    m_commandMap.erase(messageName);
}

void Controller::RemoveViewCommand(const std::shared_ptr<IView>& view,
                                   const std::vector<std::string>& commandNames) {
    std::lock_guard lock(m_syncRoot);
    ViewEntry* entry = FindView(view);
    if (entry == nullptr) return;
    // The entry stays even with no names left, so the view keeps its place in the order and
    // SubscriptionsOf returns an empty list, not nullopt.
    for (auto& name : commandNames) std::erase(entry->names, name);
}

std::optional<std::vector<std::string>> Controller::SubscriptionsOf(
    const std::shared_ptr<IView>& view) {
    std::lock_guard lock(m_syncRoot);
    ViewEntry* entry = FindView(view);
    if (entry == nullptr) return std::nullopt;
    return entry->names;
}

}  // namespace tovrin
