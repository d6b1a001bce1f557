/*
 * Describes one component type at run time: instances come from the stored factory, and reference
 * remapping runs over the field list. The fields are added one by one after construction, so the
 * description is complete once its builder calls are done.
 */
#include "platform/reflect/ComponentType.h"

#include "platform/scene/SceneObject.h"

#include <stdexcept>

namespace zindle {

ComponentType::ComponentType(std::string fullName, std::type_index type, Factory factory,
                             InstanceTest isInstance)
    : fullName_(std::move(fullName)),
      type_(type),
      factory_(std::move(factory)),
      isInstance_(isInstance) {}

std::shared_ptr<Component> ComponentType::Make() const {
    if (!factory_) throw std::logic_error("component type " + fullName_ + " cannot be created");
    return factory_();
}

Handle<Component> ComponentType::Create(SceneObject& object) const {
    // Make runs before AddComponent, so a type without a factory throws while the object is still
    // untouched.
    return object.AddComponent(Make());
}

// The pointer leads into the fields_ vector, so a later AddField may invalidate it.
const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const auto& field : fields_) {
        if (field.Name() == name) return &field;
    }
    return nullptr;
}

void ComponentType::RemapReferences(Component& component, const CloneMap& map) const {
    for (const auto& field : fields_) field.Remap(component, map);
}

void ComponentType::AddField(FieldInfo field) {
    // Keeps names unique, so the first match in FindField is also the sole one.
    if (FindField(field.Name()) != nullptr)
        throw std::logic_error("component type " + fullName_ + " already has a field \"" +
                               field.Name() + "\"");
    fields_.push_back(std::move(field));
}

}  // namespace zindle
