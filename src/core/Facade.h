#pragma once
// The facade: the command table (through the controller) and the manager registry. Managers are
// components of the host scene object "GameManager" and are found by fixed names.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Controller.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace tovrin {

/// A name registered with an object of another kind than the one asked for.
class ManagerCastError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class Facade {
  public:
    virtual ~Facade() = default;

    virtual void RegisterCommand(const std::string& commandName, CommandKind commandType);
    virtual void RemoveCommand(const std::string& commandName);
    virtual bool HasCommand(const std::string& commandName);
    void RegisterMultiCommand(const CommandKind& commandType,
                              const std::vector<std::string>& commandNames);
    void RemoveMultiCommand(const std::vector<std::string>& commandNames);
    /// Builds a message with that name and body (no type) and hands it to the controller.
    void SendMessageCommand(const std::string& message,
                            std::optional<std::string> body = std::nullopt);

    /// Registers an existing object; a name already taken keeps its first object.
    void AddManager(const std::string& typeName, const zindle::Handle<zindle::Object>& obj);
    /// Returns the manager already registered under the name (ManagerCastError when it is of
    /// another kind). Otherwise attaches a new T to the host scene object, registers it and
    /// returns an empty handle: callers fetch it with GetManager. The component's creation step
    /// runs before this returns.
    template <class T>
    zindle::Handle<T> AddManager(const std::string& typeName);
    /// The manager under the name, or empty; ManagerCastError when it is of another kind.
    template <class T>
    zindle::Handle<T> GetManager(const std::string& typeName) const;
    /// Destroys the registered object when it is a behaviour, then forgets the name.
    void RemoveManager(const std::string& typeName);

    /// Forgets every manager and the host object. For tests and a fresh start only.
    static void ResetRegistry();

  protected:
    Facade() = default;
    /// Sets the controller to the one instance if none is set.
    virtual void InitFramework();

    IController* m_controller = nullptr;

  private:
    /// The host scene object, found by name and cached; empty when the scene has none.
    zindle::Handle<zindle::SceneObject> AppGameManager() const;
    zindle::Handle<zindle::Object> Registered(const std::string& typeName) const;
    template <class T>
    static zindle::Handle<T> CastManager(const zindle::Handle<zindle::Object>& object,
                                         const std::string& typeName);

    static zindle::Handle<zindle::SceneObject> m_GameManager;
    static std::map<std::string, zindle::Handle<zindle::Object>> m_Managers;
};

template <class T>
zindle::Handle<T> Facade::CastManager(const zindle::Handle<zindle::Object>& object,
                                      const std::string& typeName) {
    if (!object) return {};
    auto typed = object.As<T>();
    if (!typed) throw ManagerCastError("manager \"" + typeName + "\" is of another kind");
    return typed;
}

template <class T>
zindle::Handle<T> Facade::GetManager(const std::string& typeName) const {
    return CastManager<T>(Registered(typeName), typeName);
}

template <class T>
zindle::Handle<T> Facade::AddManager(const std::string& typeName) {
    if (auto existing = Registered(typeName)) return CastManager<T>(existing, typeName);
    auto host = AppGameManager();
    if (!host) {
        throw std::runtime_error("the scene has no host object \"GameManager\" for manager \"" +
                                 typeName + "\"");
    }
    // The creation step runs inside AddComponent, so a manager is not yet registered while its
    // own creation step runs; the managers created before it are.
    auto component = host->AddComponent<T>();
    m_Managers[typeName] = component;
    return {};
}

}  // namespace tovrin
