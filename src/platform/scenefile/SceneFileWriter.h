#pragma once
// Writes object trees in the scene-file format. Internal to SceneFile.

#include "platform/reflect/FieldKind.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zindle {

class ComponentRegistry;
class SceneObject;
class Transform;

class SceneFileWriter final : private FieldWriteContext {
  public:
    SceneFileWriter(const ComponentRegistry& registry, AssetResolver* assets);

    /// The document for the trees under `roots`. Throws SceneFileError (file "<save>").
    Json Write(const std::vector<const SceneObject*>& roots);

  private:
    void IndexPaths(const SceneObject& object, const std::string& path, bool hidden);
    Json WriteObject(const SceneObject& object, const std::string& path);
    Json WritePlacement(const Transform& transform);
    Json WriteComponents(const SceneObject& object, const std::string& path);

    std::optional<std::string> PathOf(const SceneObject& object) override;
    const ComponentType* TypeOf(const Component& component) override;
    std::optional<AssetRef> AssetNameOf(const Object& asset) override;

    /// A path by object; `ambiguous` when reading the path back would find another object.
    struct Named {
        std::string path;
        bool ambiguous;
    };
    const ComponentRegistry& registry_;
    AssetResolver* assets_;
    std::unordered_map<const SceneObject*, Named> paths_;
};

}  // namespace zindle
