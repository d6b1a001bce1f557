#pragma once
// Module reflect: component types, their fields and the field codecs. Uses scene and base.
//
// The table of component types by full name: scene files create components and fill their
// fields through it, and code finds a class by its full name.
//
// Each type registers once at start-up, e.g.
//     registry.Register<Cannon>("Quellan.Cannon")
//         .Field("speed", &Cannon::speed)
//         .Field("target", &Cannon::target)
//         .Property("color", &Cannon::GetColor, &Cannon::SetColor);
// Field types: bool, int32, int64, float, double, std::string, glm::vec2/3/4, Color, enums,
// Handle<SceneObject>, Handle<Transform>, Handle<T> of a component type, assets
// (std::shared_ptr<T> or Handle<T> of another engine type), AssetRef, and std::vector of these.

#include "platform/reflect/ComponentType.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zindle {

class ComponentRegistry;

/// Declares the fields of a type being registered; returned by ComponentRegistry::Register.
template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    /// A field stored in a data member of T (or of a base of T).
    template <class M, class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Field(std::string name, M C::*member) {
        type_.AddField(FieldInfo::Make<T, M>(
            std::move(name), [member](const T& self) { return self.*member; },
            [member](T& self, M value) { self.*member = std::move(value); }));
        return *this;
    }

    /// A field reached through a getter and a setter (member functions or callables taking
    /// the component), for fields whose change must be noticed.
    template <class Get, class Set>
    ComponentTypeBuilder& Property(std::string name, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get&, const T&>>;
        type_.AddField(FieldInfo::Make<T, V>(
            std::move(name), [get](const T& self) { return V(std::invoke(get, self)); },
            [set](T& self, V value) { std::invoke(set, self, std::move(value)); }));
        return *this;
    }

    const ComponentType& Type() const { return type_; }

  private:
    ComponentType& type_;
};

/// Component types by full name and by C++ type. Filled once at start-up on the main thread;
/// reading it afterwards is safe from any thread. Global() is the program's table; tests may
/// make tables of their own.
class ComponentRegistry {
  public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// The process-wide table the program registers its types in.
    static ComponentRegistry& Global();

    /// Registers T under `fullName`. T is created with its default constructor; abstract or
    /// non-default-constructible types are registered for lookup only (CanCreate() false).
    /// Throws std::logic_error when the name or the type is already registered, or the name
    /// is empty.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string fullName) {
        static_assert(std::is_base_of_v<Component, T>, "only component types register");
        ComponentType::Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        return ComponentTypeBuilder<T>(Add(std::make_unique<ComponentType>(
            std::move(fullName), typeid(T), std::move(factory), &field_detail::IsA<T>)));
    }

    /// The type registered under `fullName`, or nullptr.
    const ComponentType* Find(std::string_view fullName) const;
    /// The type registered for a C++ type, or nullptr.
    const ComponentType* Find(std::type_index type) const;
    template <class T>
    const ComponentType* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    /// The registered type of a component's dynamic type, or nullptr.
    const ComponentType* TypeOf(const Component& component) const;
    /// Adds a new component of the named type to `object`. Throws std::invalid_argument for an
    /// unknown name, std::logic_error for a type that cannot be created.
    Handle<Component> Create(std::string_view fullName, SceneObject& object) const;
    /// Every registered type, in registration order.
    std::vector<const ComponentType*> Types() const;

  private:
    ComponentType& Add(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace zindle
