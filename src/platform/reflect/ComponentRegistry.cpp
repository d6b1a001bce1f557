/*
 * Keeps the table of component types as one owning list plus two indexes into it, by full name and
 * by C++ type. Add fills all three together, and the lookups read them without changing anything.
 * Create goes through the name index, then leaves making and attaching the component to the entry
 * it found.
 */
#include "platform/reflect/ComponentRegistry.h"

#include "platform/scene/SceneObject.h"

#include <stdexcept>

namespace zindle {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    const std::string& name = type->FullName();
    if (name.empty()) throw std::logic_error("a component type needs a full name");
    // Both duplicate checks come before the first insertion, so a refused type leaves the list and
    // both indexes as they were.
    if (byName_.contains(name))
        throw std::logic_error("component type " + name + " is already registered");
    if (auto known = byType_.find(type->Type()); known != byType_.end())
        throw std::logic_error("the type registered as " + known->second->FullName() +
                               " cannot register again as " + name);
    // Taken before the move below empties `type`. The indexes may keep this address because types_
    // holds unique_ptrs: when the vector grows, the pointers move but the ComponentType objects
    // stay put.
    ComponentType& added = *type;
    byName_.emplace(name, &added);
    byType_.emplace(added.Type(), &added);
    types_.push_back(std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view fullName) const {
    auto found = byName_.find(fullName);
    return found == byName_.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

// typeid on the reference gives the dynamic type, and the match is exact: an unregistered class
// derived from a registered one yields nullptr, not its base's entry.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    return Find(std::type_index(typeid(component)));
}

Handle<Component> ComponentRegistry::Create(std::string_view fullName, SceneObject& object) const {
    const ComponentType* type = Find(fullName);
    if (type == nullptr)
        throw std::invalid_argument("unknown component type \"" + std::string(fullName) + "\"");
    return type->Create(object);
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> all;
    all.reserve(types_.size());
    for (const auto& type : types_) all.push_back(type.get());
    return all;
}

}  // namespace zindle
