#pragma once
// Module scenefile: JSON scenes and templates; registers the template kind. Uses resource,
// reflect, scene and base.
//
// Scenes and templates as JSON trees of objects with their components and fields.
//
// Format (docs/scene-format.md has the full description and an example):
//   { "objects": [ <object>, ... ] }                      the roots, in order
//   <object> = {
//     "name": "Canvas",                                   required
//     "tag": "Player", "layer": 5, "active": false,       optional: "Untagged", 0, true
//     "transform": { "position": [x, y(, z)], "rotation": degreesAboutZ | [x, y, z, w],
//                    "scale": [x, y(, z)] },              optional, all members optional
//     or "rectTransform": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                    "anchoredPosition": [x, y], "sizeDelta": [x, y],
//                    "rotation": ..., "scale": ... },     the object gets a RectTransform
//     "components": [ { "type": "Full.Name", "enabled": true, "fields": { "name": value } } ],
//     "children": [ <object>, ... ] }
// Field values follow their field's type (FieldCodec.h): numbers, strings, booleans, arrays of
// numbers for vectors and colours, and for references
//   {"ref": "Canvas/UIRoot"}                              an object: names from a root down
//   {"ref": "Canvas/UIRoot", "component": "Full.Name"}   a component on it (the first of the
//                                                         field's type when "component" is absent)
//   {"asset": "BagPanel", "bundle": "ui/bag"}             an asset in a bundle
//   {"resource": "Loading/Bar"}                           a packaged resource
//   null                                                  nothing
// Each path segment matches the first child of that name. Fields not given keep the
// component's defaults; unknown keys anywhere are errors.
//
// Loading builds in passes: every object and component (detached, so nothing runs), then every
// field with references resolved, then activation in the scene. Any problem raises
// SceneFileError before anything enters the scene.

#include "platform/reflect/AssetRef.h"
#include "platform/reflect/FieldKind.h"
#include "platform/scene/Object.h"
#include "platform/scenefile/SceneFileError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zindle {

class ComponentRegistry;
class SceneObject;

/// What a load or save looks types and assets up in.
struct SceneFileOptions {
    /// The component types; ComponentRegistry::Global() when null.
    const ComponentRegistry* registry = nullptr;
    /// Turns asset names into assets (and back when saving); fields holding loaded assets
    /// cannot be read without one. Not owned; must outlive the call.
    AssetResolver* assets = nullptr;
};

/// How a loaded scene meets the objects already in the scene.
enum class SceneLoadMode {
    Single,    // the scene is unloaded first (objects kept across loads stay), as at start-up
    Additive,  // the loaded roots join the scene after those already there
};

/// One asset named in a file, as the content builder sees it.
struct SceneAssetReference {
    AssetRef asset;
    std::string objectPath;     // the object whose component names it
    std::string componentType;  // the component's full type name
    std::string field;          // the field's name
};

class SceneFile {
  public:
    /// Arrays and objects nested deeper than this are refused as the file is parsed: everything
    /// that walks a document (building, listing assets, messages) then stays within the stack.
    /// One level of child objects takes two ({"children": [{...}]}).
    static constexpr int kMaxNesting = 500;

    /// Parses text; malformed JSON, or nesting deeper than kMaxNesting, raises SceneFileError
    /// naming `fileName`.
    static Json Parse(std::string_view text, std::string_view fileName);
    /// Reads and parses a file; a missing or unreadable file raises SceneFileError.
    static Json Read(const std::filesystem::path& file);

    /// Builds the file's objects into the current engine's scene as roots and returns them in
    /// file order. All of them are in the scene before the first Awake runs; every Awake (and
    /// OnEnable) of the loaded objects runs before this returns, and their Starts run at the
    /// engine's next start stage, so every Awake runs before any Start. Objects inactive in
    /// the file stay inactive (and unawoken). Throws SceneFileError, leaving the scene as it
    /// was, and std::logic_error when no engine runs.
    static std::vector<Handle<SceneObject>> LoadScene(const std::filesystem::path& file,
                                                      const SceneFileOptions& options = {},
                                                      SceneLoadMode mode = SceneLoadMode::Single);
    static std::vector<Handle<SceneObject>> LoadScene(const Json& document,
                                                      std::string_view fileName,
                                                      const SceneFileOptions& options = {},
                                                      SceneLoadMode mode = SceneLoadMode::Single);

    /// Builds a template: the file's single object tree, detached (no engine moments run; it
    /// is cloned into the scene later). The caller owns the root. A file with other than one
    /// root object raises SceneFileError.
    static std::shared_ptr<SceneObject> LoadTemplate(const std::filesystem::path& file,
                                                     const SceneFileOptions& options = {});
    static std::shared_ptr<SceneObject> LoadTemplate(const Json& document,
                                                     std::string_view fileName,
                                                     const SceneFileOptions& options = {});
    /// Builds every root of the file detached, in file order (tools; scene loading uses it).
    static std::vector<std::shared_ptr<SceneObject>> BuildDetached(
        const Json& document, std::string_view fileName, const SceneFileOptions& options = {});

    /// Writes trees back in the same format: every registered field of every component
    /// (components of unregistered types raise SceneFileError), placement members that differ
    /// from the defaults, and references as paths within `roots`. A reference to an object
    /// outside `roots` is written as an asset when the resolver names it, otherwise it raises
    /// SceneFileError, as does one whose path would find an earlier object of the same name.
    static Json Save(const std::vector<const SceneObject*>& roots,
                     const SceneFileOptions& options = {});
    /// Save, then writes the JSON (indented) to `file`, replacing it.
    static void SaveToFile(const std::filesystem::path& file,
                           const std::vector<const SceneObject*>& roots,
                           const SceneFileOptions& options = {});

    /// Every asset the file names, in file order (duplicates kept), without building anything
    /// or knowing the component types. Malformed structure raises SceneFileError.
    static std::vector<SceneAssetReference> ListAssetReferences(const Json& document,
                                                                std::string_view fileName);
    /// The bundles the file's assets lie in, sorted, each once (packaged resources excluded).
    static std::vector<std::string> BundlesReferenced(const Json& document,
                                                      std::string_view fileName);
};

}  // namespace zindle
