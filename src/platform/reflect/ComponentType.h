#pragma once
// The registered description of one component type: its full name, how to make one, and its
// serialisable fields in declaration order.

#include "platform/reflect/FieldInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace zindle {

class ComponentType {
  public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    using InstanceTest = bool (*)(const Component&);

    ComponentType(std::string fullName, std::type_index type, Factory factory,
                  InstanceTest isInstance);

    /// The name scene files and scripts use ("Quellan.GameManager", "ZindleEngine.UI.Image").
    const std::string& FullName() const { return fullName_; }
    /// The C++ type it was registered for.
    std::type_index Type() const { return type_; }
    /// Whether instances can be made (false for abstract types registered for lookup only).
    bool CanCreate() const { return static_cast<bool>(factory_); }

    /// A new, unattached instance. Throws std::logic_error when the type cannot be created.
    std::shared_ptr<Component> Make() const;
    /// A new instance attached to `object` (SceneObject::AddComponent: on an object active in
    /// the scene its Awake runs before this returns). Throws std::logic_error when the type
    /// cannot be created.
    Handle<Component> Create(SceneObject& object) const;
    /// Whether `component` is of this type or derives from it.
    bool IsInstance(const Component& component) const { return isInstance_(component); }

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    /// The field of this name, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;
    /// Remaps every reference field of `component` (for Component::RemapReferences overrides).
    void RemapReferences(Component& component, const CloneMap& map) const;

    /// Adds a field; throws std::logic_error when the name is taken. Used by the builder.
    void AddField(FieldInfo field);

  private:
    std::string fullName_;
    std::type_index type_;
    Factory factory_;
    InstanceTest isInstance_;
    std::vector<FieldInfo> fields_;
};

}  // namespace zindle
