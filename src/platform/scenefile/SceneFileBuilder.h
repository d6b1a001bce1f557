#pragma once
// Builds the object trees of one scene file, detached: first every object and component, then
// every field, so references may point anywhere in the file. Internal to SceneFile.

#include "platform/reflect/FieldKind.h"

#include <memory>
#include <string>
#include <vector>

namespace zindle {

class ComponentRegistry;
class ComponentType;
class SceneObject;
class Transform;

class SceneFileBuilder final : private FieldReadContext {
  public:
    SceneFileBuilder(std::string fileName, const ComponentRegistry& registry,
                     AssetResolver* assets);

    /// The detached roots in file order. Throws SceneFileError; whatever was built is then
    /// dropped with the builder.
    std::vector<std::shared_ptr<SceneObject>> Build(const Json& document);

  private:
    struct PendingFields {
        std::shared_ptr<Component> component;
        const ComponentType* type;
        const Json* fields;
        std::string path;
    };

    std::shared_ptr<SceneObject> BuildObject(const Json& json, SceneObject* parent,
                                             const std::string& path);
    void ApplyFlags(SceneObject& object, const Json& json, const std::string& path);
    void ApplyPlacement(Transform& transform, const Json& json, bool rect, const std::string& path);
    void AddComponent(SceneObject& object, const Json& json, const std::string& path);
    void FillFields(const PendingFields& pending);

    std::shared_ptr<SceneObject> FindObject(std::string_view path) override;
    const ComponentType* FindComponentType(std::string_view fullName) override;
    const ComponentType* FindComponentType(std::type_index type) override;
    std::shared_ptr<Object> FindAsset(const AssetRef& ref, std::type_index kind) override;

    std::string file_;
    const ComponentRegistry& registry_;
    AssetResolver* assets_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<PendingFields> pending_;
};

}  // namespace zindle
