/*
 * Turns live object trees into a JSON document in two passes: IndexPaths records a path for each
 * object under the roots, then WriteObject recurses through placement, components and children.
 * The index must be complete before the first field is written, because field getters receive the
 * writer as their context and may ask PathOf for an object anywhere in the trees. Many values are
 * left out when they equal their default, which keeps the document short. A failure inside a field
 * is rethrown as a SceneFileError that names the object.
 */
#include "platform/scenefile/SceneFileWriter.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefile/SceneFileError.h"

#include <set>

namespace zindle {

namespace {

// Takes the place of the file name in errors, since the writer only builds a document and knows no
// file.
constexpr const char* kSaveLabel = "<save>";

Json Vec(glm::vec2 v) {
    return Json::array({v.x, v.y});
}
Json Vec(glm::vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

/// Degrees for a rotation about z alone (the usual 2D case), otherwise [x, y, z, w].
Json Rotation(const Transform& transform) {
    // With x and y both zero the rotation turns about z alone, so one angle holds it. Otherwise w
    // goes last in the array, unlike in glm's constructor, which takes it first.
    glm::quat q = transform.GetLocalRotation();
    if (q.x == 0.0f && q.y == 0.0f) return transform.GetLocalEulerZ();
    return Json::array({q.x, q.y, q.z, q.w});
}

// Compares exactly. The quaternion (0, 0, 0, -1) is the same rotation but does not match, which
// merely writes a rotation that could have been omitted.
bool IsIdentity(const glm::quat& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

}  // namespace

SceneFileWriter::SceneFileWriter(const ComponentRegistry& registry, AssetResolver* assets)
    : registry_(registry), assets_(assets) {}

Json SceneFileWriter::Write(const std::vector<const SceneObject*>& roots) {
    // Paths resolve to the first namesake at each level, as the builder reads them.
    std::set<std::string> rootNames;
    for (const SceneObject* root : roots) {
        // insert() reports false for a name already seen: of two roots named "A", the first stays
        // reachable and the second is hidden.
        bool hidden = !rootNames.insert(root->GetName()).second;
        IndexPaths(*root, root->GetName(), hidden);
    }
    Json objects = Json::array();
    for (const SceneObject* root : roots) objects.push_back(WriteObject(*root, root->GetName()));
    Json document = Json::object();
    document["objects"] = std::move(objects);
    return document;
}

void SceneFileWriter::IndexPaths(const SceneObject& object, const std::string& path, bool hidden) {
    // A name with "/" cannot be looked up; a hidden object hides its whole subtree.
    hidden = hidden || object.GetName().find('/') != std::string::npos;
    // Hidden objects are recorded too, so PathOf can tell them from objects outside the written
    // trees and quote their path in its error.
    paths_[&object] = {path, hidden};
    // Namesakes clash only among siblings, so each parent starts a new set: "A/X" and "B/X" can
    // both be found.
    std::set<std::string> names;
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.GetChild(i).GetSceneObject();
        bool childHidden = !names.insert(child.GetName()).second;
        IndexPaths(child, path + "/" + child.GetName(), hidden || childHidden);
    }
}

Json SceneFileWriter::WriteObject(const SceneObject& object, const std::string& path) {
    Json json = Json::object();
    json["name"] = object.GetName();
    if (object.GetTag() != "Untagged") json["tag"] = object.GetTag();
    if (object.GetLayer() != 0) json["layer"] = object.GetLayer();
    if (!object.activeSelf()) json["active"] = false;
    const Transform& transform = object.GetTransform();
    Json placement = WritePlacement(transform);
    bool rect = dynamic_cast<const RectTransform*>(&transform) != nullptr;
    // A plain transform at its defaults gets no key. A rectangle always gets one, because the key
    // itself records which kind of transform the object has.
    if (rect || !placement.empty())
        json[rect ? "rectTransform" : "transform"] = std::move(placement);
    Json components = WriteComponents(object, path);
    if (!components.empty()) json["components"] = std::move(components);
    if (transform.ChildCount() > 0) {
        Json children = Json::array();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            const SceneObject& child = transform.GetChild(i).GetSceneObject();
            children.push_back(WriteObject(child, path + "/" + child.GetName()));
        }
        json["children"] = std::move(children);
    }
    return json;
}

Json SceneFileWriter::WritePlacement(const Transform& transform) {
    Json json = Json::object();
    if (const auto* rect = dynamic_cast<const RectTransform*>(&transform)) {
        // Every rectangle member is written: they decide the layout and their defaults are not
        // obvious to a reader.
        json["anchorMin"] = Vec(rect->anchorMin());
        json["anchorMax"] = Vec(rect->anchorMax());
        json["pivot"] = Vec(rect->pivot());
        json["anchoredPosition"] = Vec(rect->anchoredPosition());
        json["sizeDelta"] = Vec(rect->sizeDelta());
    } else if (transform.GetLocalPosition() != glm::vec3(0.0f)) {
        json["position"] = Vec(transform.GetLocalPosition());
    }
    // Rotation and scale apply to both kinds of transform. The comparisons are exact, so a scale
    // of 1.001 on one axis is enough to write all three.
    if (!IsIdentity(transform.GetLocalRotation())) json["rotation"] = Rotation(transform);
    if (transform.GetLocalScale() != glm::vec3(1.0f))
        json["scale"] = Vec(transform.GetLocalScale());
    return json;
}

Json SceneFileWriter::WriteComponents(const SceneObject& object, const std::string& path) {
    Json components = Json::array();
    const auto& all = object.Components();
    for (std::size_t i = 1; i < all.size(); ++i) {  // [0] is the transform, written above
        const Component& component = *all[i];
        if (component.IsDestroyed()) continue;
        const ComponentType* type = registry_.TypeOf(component);
        // An unregistered component aborts the whole save instead of being dropped from the
        // document unnoticed.
        if (type == nullptr)
            throw SceneFileError(
                kSaveLabel, path,
                "component of kind " + component.TypeName() + " is not registered");
        Json entry = Json::object();
        entry["type"] = type->FullName();
        // Only a Behaviour has an enabled state, so other components never get the key, and an
        // enabled one omits it.
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
            behaviour != nullptr && !behaviour->IsEnabled())
            entry["enabled"] = false;
        Json fields = Json::object();
        for (const FieldInfo& field : type->Fields()) {
            // A getter may raise FieldError, for instance by way of PathOf, without knowing whose
            // field it is; the catch adds the object, component and field.
            try {
                fields[field.Name()] = field.Get(component, *this);
            } catch (const FieldError& error) {
                throw SceneFileError(kSaveLabel, path,
                                     "component " + type->FullName() + " field \"" + field.Name() +
                                         "\": " + error.what());
            }
        }
        // Leaving the key out matches ComponentFields, which returns nullptr for an absent
        // "fields".
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    return components;
}

// An object outside the written trees gives nullopt, while a hidden one throws, because its saved
// path would lead to another object or to none. Duplicate names are therefore no error by
// themselves; the save fails only when a field refers to the hidden object.
std::optional<std::string> SceneFileWriter::PathOf(const SceneObject& object) {
    auto found = paths_.find(&object);
    if (found == paths_.end()) return std::nullopt;
    if (found->second.ambiguous)
        throw FieldError("refers to \"" + found->second.path +
                         "\", which no path names (an earlier object of the same name hides it, "
                         "or a name holds \"/\")");
    return found->second.path;
}

const ComponentType* SceneFileWriter::TypeOf(const Component& component) {
    return registry_.TypeOf(component);
}

std::optional<AssetRef> SceneFileWriter::AssetNameOf(const Object& asset) {
    // Without a resolver no asset has a name, and the field being written has to deal with the
    // nullopt.
    return assets_ != nullptr ? assets_->NameOf(asset) : std::nullopt;
}

}  // namespace zindle
