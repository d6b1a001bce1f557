#pragma once
// The command table and the view subscriptions. Notifications may be sent from any thread: every
// operation holds the controller's lock while it reads or changes its maps, and runs commands and
// views after releasing it, on the calling thread.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "core/IView.h"

namespace tovrin {

class IController {
  public:
    virtual ~IController() = default;
    virtual void RegisterCommand(const std::string& messageName, CommandKind commandType) = 0;
    virtual void RegisterViewCommand(const std::shared_ptr<IView>& view,
                                     const std::vector<std::string>& commandNames) = 0;
    virtual void ExecuteCommand(const IMessage& message) = 0;
    virtual void RemoveCommand(const std::string& messageName) = 0;
    virtual void RemoveViewCommand(const std::shared_ptr<IView>& view,
                                   const std::vector<std::string>& commandNames) = 0;
    virtual bool HasCommand(const std::string& messageName) = 0;
};

class Controller : public IController {
  public:
    /// The one controller, created on first use.
    static Controller& Instance();

    void ExecuteCommand(const IMessage& message) override;
    void RegisterCommand(const std::string& messageName, CommandKind commandType) override;
    void RegisterViewCommand(const std::shared_ptr<IView>& view,
                             const std::vector<std::string>& commandNames) override;
    bool HasCommand(const std::string& messageName) override;
    void RemoveCommand(const std::string& messageName) override;
    void RemoveViewCommand(const std::shared_ptr<IView>& view,
                           const std::vector<std::string>& commandNames) override;

    /// The names a view is subscribed to, or nothing when the view is unknown.
    std::optional<std::vector<std::string>> SubscriptionsOf(const std::shared_ptr<IView>& view);

    /// Drops the one controller so the next Instance() starts with empty maps. For tests and a
    /// fresh start of the player only, while no other thread uses the controller.
    static void ResetInstance();

  protected:
    Controller();
    virtual void InitializeController();

  private:
    struct ViewEntry {
        std::weak_ptr<IView> view;
        std::vector<std::string> names;
    };
    ViewEntry* FindView(const std::shared_ptr<IView>& view);

    std::map<std::string, CommandKind> m_commandMap;
    // Kept in subscription order: views are told in the order they first subscribed.
    std::vector<ViewEntry> m_viewCmdMap;
    std::mutex m_syncRoot;

    static std::atomic<Controller*> m_instance;
    static std::unique_ptr<Controller> owned_;  // what m_instance points at

  protected:
    /// Held only while the one instance is made.
    static std::mutex m_staticSyncRoot;
};

}  // namespace tovrin
