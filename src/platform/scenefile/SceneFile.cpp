/*
 * Turns JSON text into scene objects and back, and lists the assets a document names without
 * building anything. A load goes from text through a depth-limited parse to a document, then
 * through a builder that yields detached roots, and only then into the scene, so a document that
 * fails to parse or build leaves the scene as it was. Saving runs the other way: a writer makes
 * the document, which is then dumped as text. Asset listing walks the document itself with the
 * shared syntax helpers, so it needs neither component types nor an engine.
 */
#include "platform/scenefile/SceneFile.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefile/SceneFileBuilder.h"
#include "platform/scenefile/SceneFileSyntax.h"
#include "platform/scenefile/SceneFileWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zindle {

namespace {

const ComponentRegistry& RegistryOf(const SceneFileOptions& options) {
    return options.registry != nullptr ? *options.registry : ComponentRegistry::Global();
}

/// Collects the assets named in one field value (lists included).
void CollectAssets(const Json& value, const SceneAssetReference& where, const std::string& file,
                   std::vector<SceneAssetReference>& out) {
    // Lists are searched element by element, nested ones too: a field holding [A, [B, C]] gives
    // three entries that share the same `where`.
    if (value.is_array()) {
        for (const auto& element : value) CollectAssets(element, where, file, out);
        return;
    }
    // Arrays are the only values searched inside. Numbers, texts, null and other objects end here.
    if (!field_detail::IsAssetForm(value)) return;
    SceneAssetReference found = where;
    // A value can have the shape of an asset and still hold bad members. The FieldError knows only
    // the value, so the object, component and field are added here.
    try {
        found.asset = field_detail::ReadAssetForm(value);
    } catch (const FieldError& error) {
        throw SceneFileError(
            file, where.objectPath,
            "component " + where.componentType + " field \"" + where.field + "\": " + error.what());
    }
    out.push_back(std::move(found));
}

// Adds an object's own components before going down to its children, depth first, which gives the
// results the order of the objects in the file.
void CollectObjectAssets(const Json& object, const std::string& path, const std::string& file,
                         std::vector<SceneAssetReference>& out) {
    scene_syntax::CheckKeys(object, scene_syntax::kObjectKeys, "object", file, path);
    if (const Json* components = scene_syntax::OptionalArray(object, "components", file, path)) {
        for (const auto& component : *components) {
            // One record serves all fields of the component: the loop changes only `field`, and
            // CollectAssets copies the record for each asset it finds.
            SceneAssetReference where;
            where.objectPath = path;
            where.componentType = scene_syntax::ComponentTypeName(component, file, path);
            const Json* fields = scene_syntax::ComponentFields(component, file, path);
            if (fields == nullptr) continue;
            for (const auto& [name, value] : fields->items()) {
                where.field = name;
                CollectAssets(value, where, file, out);
            }
        }
    }
    if (const Json* children = scene_syntax::OptionalArray(object, "children", file, path)) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            const Json& child = (*children)[i];
            CollectObjectAssets(child, scene_syntax::ObjectPath(path, child, i), file, out);
        }
    }
}

}  // namespace

Json SceneFile::Parse(std::string_view text, std::string_view fileName) {
    // Not derived from the parser's exception type, so it gets its own message below. Throwing
    // ends the parse at once; returning false from the callback would only drop the value and read
    // on.
    struct TooDeep {};
    // The parser itself keeps its own stack; the depth it reports is that of the enclosing value.
    auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        // The outermost value is reported with depth 0, so a start at depth 499 opens the 500th
        // level and passes, while one at depth 500 would open the 501st and is refused.
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxNesting)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        throw SceneFileError(
            std::string(fileName), "",
            "arrays and objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
    } catch (const Json::exception& error) {
        // Parse errors, and numbers too large for any number type (out_of_range).
        throw SceneFileError(std::string(fileName), "",
                             std::string("malformed JSON: ") + error.what());
    }
}

Json SceneFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneFileError(file.string(), "", "cannot read the file");
    std::ostringstream text;
    // An empty file leaves an empty text here, which Parse then refuses as malformed JSON.
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::vector<Handle<SceneObject>> SceneFile::LoadScene(const std::filesystem::path& file,
                                                      const SceneFileOptions& options,
                                                      SceneLoadMode mode) {
    return LoadScene(Read(file), file.string(), options, mode);
}

std::vector<Handle<SceneObject>> SceneFile::LoadScene(const Json& document,
                                                      std::string_view fileName,
                                                      const SceneFileOptions& options,
                                                      SceneLoadMode mode) {
    Scene& scene = Engine::Current().GetScene();
    // Must stay ahead of every change to the scene: errors in the document are raised here, before
    // Single mode unloads anything.
    auto roots = BuildDetached(document, fileName, options);
    std::vector<Handle<SceneObject>> loaded;
    if (mode == SceneLoadMode::Single) {
        scene.Load(roots);
        for (auto& root : roots) loaded.push_back(root->Self());
        return loaded;
    }
    // Adopting a root runs its Awakes at once, so the roots go in switched off and are switched
    // on afterwards: the first Awake then already sees every loaded object in the scene.
    std::vector<bool> active;
    // The flags are noted before they are overwritten. Roots given as on, off, on all go in
    // switched off, and only the first and third are switched on again.
    for (auto& root : roots) {
        active.push_back(root->activeSelf());
        root->SetActive(false);
    }
    for (auto& root : roots) loaded.push_back(scene.Adopt(root));
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // Switching on an earlier root runs its code, which may destroy a later one, so the handle
        // is tested first. An emptied handle stays in the result, keeping its positions in file
        // order.
        if (active[i] && loaded[i]) loaded[i]->SetActive(true);
    }
    return loaded;
}

std::shared_ptr<SceneObject> SceneFile::LoadTemplate(const std::filesystem::path& file,
                                                     const SceneFileOptions& options) {
    return LoadTemplate(Read(file), file.string(), options);
}

std::shared_ptr<SceneObject> SceneFile::LoadTemplate(const Json& document,
                                                     std::string_view fileName,
                                                     const SceneFileOptions& options) {
    // The count is checked before building, so a file with no root or several fails without
    // creating objects, and front() below has an element to return.
    const Json& roots = scene_syntax::Roots(document, std::string(fileName));
    if (roots.size() != 1)
        throw SceneFileError(std::string(fileName), "",
                             "a template holds exactly one object tree, this file has " +
                                 std::to_string(roots.size()));
    return BuildDetached(document, fileName, options).front();
}

std::vector<std::shared_ptr<SceneObject>> SceneFile::BuildDetached(
    const Json& document, std::string_view fileName, const SceneFileOptions& options) {
    // A builder gathers roots and pending fields as it works, so each call gets its own.
    SceneFileBuilder builder(std::string(fileName), RegistryOf(options), options.assets);
    return builder.Build(document);
}

Json SceneFile::Save(const std::vector<const SceneObject*>& roots,
                     const SceneFileOptions& options) {
    SceneFileWriter writer(RegistryOf(options), options.assets);
    return writer.Write(roots);
}

void SceneFile::SaveToFile(const std::filesystem::path& file,
                           const std::vector<const SceneObject*>& roots,
                           const SceneFileOptions& options) {
    // The whole text is made before the file is opened, because opening truncates it: a Save that
    // throws leaves the old content in place.
    std::string text = Save(roots, options).dump(2) + "\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes buffered text out while the error can still be reported. A failed open also
    // ends up here, since the stream stays in its failed state.
    if (!out.flush()) throw SceneFileError(file.string(), "", "cannot write the file");
}

std::vector<SceneAssetReference> SceneFile::ListAssetReferences(const Json& document,
                                                                std::string_view fileName) {
    std::string file(fileName);
    const Json& roots = scene_syntax::Roots(document, file);
    std::vector<SceneAssetReference> found;
    for (std::size_t i = 0; i < roots.size(); ++i)
        CollectObjectAssets(roots[i], scene_syntax::ObjectPath("", roots[i], i), file, found);
    return found;
}

std::vector<std::string> SceneFile::BundlesReferenced(const Json& document,
                                                      std::string_view fileName) {
    std::vector<std::string> bundles;
    for (const auto& reference : ListAssetReferences(document, fileName)) {
        if (!reference.asset.IsResource()) bundles.push_back(reference.asset.bundle);
    }
    // unique removes only neighbouring duplicates, so the sort has to come first: "ui/bag",
    // "audio", "ui/bag" becomes "audio", "ui/bag".
    std::sort(bundles.begin(), bundles.end());
    bundles.erase(std::unique(bundles.begin(), bundles.end()), bundles.end());
    return bundles;
}

}  // namespace zindle
