/*
 * Puts the command table and the manager registry behind one object. Command calls go straight to
 * the controller, so InitFramework has to run before them, as m_controller starts out null. The
 * registry and the host object are static, so all facades share them.
 */
#include "core/Facade.h"

#include "core/Message.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace tovrin {

zindle::Handle<zindle::SceneObject> Facade::m_GameManager;
std::map<std::string, zindle::Handle<zindle::Object>> Facade::m_Managers;

void Facade::InitFramework() {
    // A controller set earlier is kept, so a derived class can supply its own first.
    if (m_controller == nullptr) m_controller = &Controller::Instance();
}

void Facade::RegisterCommand(const std::string& commandName, CommandKind commandType) {
    m_controller->RegisterCommand(commandName, std::move(commandType));
}

void Facade::RemoveCommand(const std::string& commandName) {
    m_controller->RemoveCommand(commandName);
}

bool Facade::HasCommand(const std::string& commandName) {
    return m_controller->HasCommand(commandName);
}

void Facade::RegisterMultiCommand(const CommandKind& commandType,
                                  const std::vector<std::string>& commandNames) {
    for (auto& name : commandNames) RegisterCommand(name, commandType);
}

void Facade::RemoveMultiCommand(const std::vector<std::string>& commandNames) {
    for (auto& name : commandNames) RemoveCommand(name);
}

void Facade::SendMessageCommand(const std::string& message, std::optional<std::string> body) {
    // The message is a temporary that ends with this call, so receivers must copy what they want
    // to keep, as AppView does with the body.
    m_controller->ExecuteCommand(Message(message, std::move(body)));
}

void Facade::AddManager(const std::string& typeName, const zindle::Handle<zindle::Object>& obj) {
    // Taken even when its object is empty or destroyed: the first registration wins.
    if (m_Managers.contains(typeName)) return;
    m_Managers[typeName] = obj;
}

void Facade::RemoveManager(const std::string& typeName) {
    auto found = m_Managers.find(typeName);
    if (found == m_Managers.end()) return;
    // An object that is not a behaviour is not destroyed; only its name is forgotten.
    if (auto behaviour = found->second.As<zindle::Behaviour>()) {
        zindle::Engine::Current().GetScene().Destroy(*behaviour);
    }
    m_Managers.erase(found);
}

void Facade::ResetRegistry() {
    m_Managers.clear();
    m_GameManager = {};
}

zindle::Handle<zindle::Object> Facade::Registered(const std::string& typeName) const {
    auto found = m_Managers.find(typeName);
    // An unknown name and one registered with an empty handle give the same result, so the
    // AddManager template treats both as free.
    return found == m_Managers.end() ? zindle::Handle<zindle::Object>() : found->second;
}

zindle::Handle<zindle::SceneObject> Facade::AppGameManager() const {
    // A failed search is not remembered: the next call looks again, so the host may join the scene
    // later.
    if (!m_GameManager) m_GameManager = zindle::Engine::Current().GetScene().Find("GameManager");
    return m_GameManager;
}

}  // namespace tovrin
