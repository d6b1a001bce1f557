#pragma once
// The vocabulary shared by serialisable fields: their kinds, the JSON they are written in, the
// error a bad value raises, and the contexts that turn references into objects and back.

#include "platform/reflect/AssetRef.h"
#include "platform/scene/Object.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

namespace zindle {

class Component;
class ComponentRegistry;
class ComponentType;
class SceneObject;

/// Scene files and field access use ordered JSON so that written files keep member order.
using Json = nlohmann::ordered_json;

/// What a serialisable field holds, as scene files and scripts see it.
enum class FieldKind {
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Enum,          // an enumeration, written as its integer value
    ObjectRef,     // Handle<SceneObject>: an object of the file, or a template asset
    TransformRef,  // Handle<Transform> (or RectTransform): the transform of an object of the file
    ComponentRef,  // Handle<T> of a component type: a component on an object of the file
    Asset,         // a loaded asset (std::shared_ptr<T> or Handle<T> of a non-scene type)
    AssetName,     // AssetRef: the asset's name, kept for the component to load itself
    List,          // std::vector of one of the kinds above
};

/// The kind's name as messages show it ("int32", "vec3", "component reference", ...).
std::string_view FieldKindName(FieldKind kind);

/// A short description of a JSON value for messages: `string "abc"`, `number 1.5`, `array`.
std::string DescribeJson(const Json& value);

/// The value as compact JSON for messages, cut after about 60 characters ("...") and without
/// walking deep nesting, so a huge or deep value costs a short line.
std::string JsonExcerpt(const Json& value);

/// Raised when a value does not fit its field (wrong kind, out of range, a reference that
/// cannot be resolved). The text names the problem only; callers add where it happened.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Resolves what a field value names while it is read. Reading plain values needs none of it.
class FieldReadContext {
  public:
    virtual ~FieldReadContext() = default;
    /// The object at a path of names from the file's roots ("Canvas/UIRoot"), or nullptr.
    virtual std::shared_ptr<SceneObject> FindObject(std::string_view path) = 0;
    /// The registered component type with this full name, or nullptr.
    virtual const ComponentType* FindComponentType(std::string_view fullName) = 0;
    /// The registered component type of a C++ type, or nullptr (used for messages).
    virtual const ComponentType* FindComponentType(std::type_index type) = 0;
    /// The asset named by `ref` of C++ type `kind`; throws FieldError when it cannot be had.
    virtual std::shared_ptr<Object> FindAsset(const AssetRef& ref, std::type_index kind) = 0;
};

/// Names what a field refers to while it is written.
class FieldWriteContext {
  public:
    virtual ~FieldWriteContext() = default;
    /// The path of `object` from the written roots, or nullopt when it is outside them. Throws
    /// FieldError when the object cannot be named unambiguously.
    virtual std::optional<std::string> PathOf(const SceneObject& object) = 0;
    /// The registered type of a component's dynamic type, or nullptr.
    virtual const ComponentType* TypeOf(const Component& component) = 0;
    /// The name of an asset, or nullopt when unknown.
    virtual std::optional<AssetRef> AssetNameOf(const Object& asset) = 0;
};

/// The context for field access outside any file (scripts, tools): plain values work, while a
/// non-null reference or asset, read or written, raises FieldError since there is no file to
/// name it in. Component types are looked up in `registry` when one is given.
class DetachedFieldContext final : public FieldReadContext, public FieldWriteContext {
  public:
    explicit DetachedFieldContext(const ComponentRegistry* registry = nullptr)
        : registry_(registry) {}
    std::shared_ptr<SceneObject> FindObject(std::string_view path) override;
    const ComponentType* FindComponentType(std::string_view fullName) override;
    const ComponentType* FindComponentType(std::type_index type) override;
    std::shared_ptr<Object> FindAsset(const AssetRef& ref, std::type_index kind) override;
    std::optional<std::string> PathOf(const SceneObject& object) override;
    const ComponentType* TypeOf(const Component& component) override;
    std::optional<AssetRef> AssetNameOf(const Object& asset) override;

  private:
    const ComponentRegistry* registry_;
};

}  // namespace zindle
