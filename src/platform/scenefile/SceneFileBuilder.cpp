/*
 * Turns a parsed scene document into live object trees in two passes. Build walks the objects
 * depth-first and creates them with their flags, placement and components, while component field
 * values are only queued in pending_. Once all the roots stand in roots_, the queue is worked off,
 * and each field's Set receives the builder itself as the context that resolves object paths,
 * component types and assets. Helpers signal a bad value with FieldError, and the callers that
 * know the object's path rewrap it as SceneFileError. The queue points into the document, so the
 * document must stay alive and unchanged until Build returns.
 */
#include "platform/scenefile/SceneFileBuilder.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefile/SceneFileSyntax.h"

#include <glm/gtc/quaternion.hpp>

namespace zindle {

namespace {

// ApplyPlacement relies on these lists matching its branches. A key added here without a branch of
// its own would fall through to the cast to RectTransform, which is wrong for a plain Transform.
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
constexpr std::string_view kRectTransformKeys[] = {
    "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "rotation", "scale"};

/// Reads an optional [x, y] member.
bool ReadVec2(const Json& json, const char* key, glm::vec2& out) {
    auto found = json.find(key);
    if (found == json.end()) return false;
    field_detail::ReadNumbers(*found, &out[0], 2, 2, "vec2");
    return true;
}

/// Reads an optional [x, y] or [x, y, z] member; a missing z keeps out.z.
bool ReadVec3(const Json& json, const char* key, glm::vec3& out) {
    auto found = json.find(key);
    if (found == json.end()) return false;
    field_detail::ReadNumbers(*found, &out[0], 3, 2, "vec3");
    return true;
}

/// Degrees about z, or a quaternion [x, y, z, w] (normalised).
void ApplyRotation(Transform& transform, const Json& rotation) {
    if (rotation.is_number()) {
        transform.SetLocalEulerZ(field_detail::ReadFloat(rotation, "degrees"));
        return;
    }
    float xyzw[4] = {0, 0, 0, 1};
    try {
        field_detail::ReadNumbers(rotation, xyzw, 4, 4, "quaternion");
    } catch (const FieldError&) {
        // Replaces the reader's message, because a value that fails here could have been meant in
        // either form.
        throw FieldError("expected degrees about z or a quaternion [x, y, z, w], got " +
                         (rotation.is_array() ? JsonExcerpt(rotation) : DescribeJson(rotation)));
    }
    // The file stores w last, while the constructor is given it first.
    glm::quat q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    float length = glm::length(q);
    // Written as a negated comparison so that a NaN length is rejected along with a near-zero one;
    // either would spoil the division below. For example, [0, 0, 2, 0] has length 2 and becomes
    // [0, 0, 1, 0], a half turn about z.
    if (!(length > 1e-6f))
        throw FieldError("the quaternion " + JsonExcerpt(rotation) + " has no length");
    transform.SetLocalRotation(q / length);
}

}  // namespace

// The registry and the resolver are kept by reference and pointer, so both must outlive the
// builder. The resolver may be null as long as no field asks for an asset.
SceneFileBuilder::SceneFileBuilder(std::string fileName, const ComponentRegistry& registry,
                                   AssetResolver* assets)
    : file_(std::move(fileName)), registry_(registry), assets_(assets) {}

std::vector<std::shared_ptr<SceneObject>> SceneFileBuilder::Build(const Json& document) {
    const Json& roots = scene_syntax::Roots(document, file_);
    for (std::size_t i = 0; i < roots.size(); ++i)
        roots_.push_back(BuildObject(roots[i], nullptr, scene_syntax::ObjectPath("", roots[i], i)));
    // Fields come second so that a reference may name any object of the file, earlier or later.
    for (const auto& pending : pending_) FillFields(pending);
    // The entries hold raw pointers into the caller's document and share ownership of the
    // components, so none may linger after the call.
    pending_.clear();
    return std::move(roots_);
}

std::shared_ptr<SceneObject> SceneFileBuilder::BuildObject(const Json& json, SceneObject* parent,
                                                           const std::string& path) {
    // Also establishes that the value is a JSON object, which the lookups below depend on.
    scene_syntax::CheckKeys(json, scene_syntax::kObjectKeys, "object", file_, path);
    auto name = json.find("name");
    if (name == json.end() || !name->is_string())
        throw SceneFileError(file_, path, "an object needs a \"name\" text");
    if (json.contains("transform") && json.contains("rectTransform"))
        throw SceneFileError(file_, path,
                             "an object has either \"transform\" or \"rectTransform\"");
    // The kind of transform is fixed at creation, so it must be known before the object is made;
    // ApplyPlacement later casts on the strength of the same flag.
    bool rect = json.contains("rectTransform");

    std::shared_ptr<SceneObject> object =
        parent == nullptr ? SceneObject::CreateDetached(name->get<std::string>(), rect)
                          : SceneObject::Create(name->get<std::string>(), parent, rect).Lock();
    ApplyFlags(*object, json, path);
    ApplyPlacement(object->GetTransform(), json, rect, path);
    if (const Json* components = scene_syntax::OptionalArray(json, "components", file_, path)) {
        for (const auto& component : *components) AddComponent(*object, component, path);
    }
    if (const Json* children = scene_syntax::OptionalArray(json, "children", file_, path)) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            const Json& child = (*children)[i];
            // The result can be dropped because the child was created under its parent. Only roots
            // are collected by Build.
            BuildObject(child, object.get(), scene_syntax::ObjectPath(path, child, i));
        }
    }
    return object;
}

void SceneFileBuilder::ApplyFlags(SceneObject& object, const Json& json, const std::string& path) {
    try {
        if (auto tag = json.find("tag"); tag != json.end()) {
            if (!tag->is_string()) throw FieldError("expected string, got " + DescribeJson(*tag));
            object.SetTag(tag->get<std::string>());
        }
        if (auto layer = json.find("layer"); layer != json.end())
            object.SetLayer(static_cast<int>(field_detail::ReadInteger(*layer, 0, 31, "layer")));
        if (auto active = json.find("active"); active != json.end()) {
            if (!active->is_boolean())
                throw FieldError("\"active\": expected bool, got " + DescribeJson(*active));
            object.SetActive(active->get<bool>());
        }
    } catch (const FieldError& error) {
        throw SceneFileError(file_, path, error.what());
    }
}

void SceneFileBuilder::ApplyPlacement(Transform& transform, const Json& json, bool rect,
                                      const std::string& path) {
    const char* key = rect ? "rectTransform" : "transform";
    auto found = json.find(key);
    if (found == json.end()) return;
    const Json& placement = *found;
    scene_syntax::CheckKeys(placement,
                            rect ? std::span<const std::string_view>(kRectTransformKeys)
                                 : std::span<const std::string_view>(kTransformKeys),
                            key, file_, path);
    for (const auto& [member, value] : placement.items()) {
        try {
            if (member == "rotation") {
                ApplyRotation(transform, value);
            } else if (member == "scale") {
                // The starting value supplies a missing z: a scale of [2, 3] becomes (2, 3, 1),
                // while a position of [4, 5] becomes (4, 5, 0).
                glm::vec3 scale(1.0f);
                ReadVec3(placement, "scale", scale);
                transform.SetLocalScale(scale);
            } else if (member == "position") {
                glm::vec3 position(0.0f);
                ReadVec3(placement, "position", position);
                transform.SetLocalPosition(position);
            } else {
                // Only a rectTransform gets this far: the key check limits a plain transform to
                // the three members handled above, and the object was created with the same rect
                // flag.
                auto& rectTransform = static_cast<RectTransform&>(transform);
                glm::vec2 v(0.0f);
                ReadVec2(placement, member.c_str(), v);
                if (member == "anchorMin") rectTransform.setAnchorMin(v);
                if (member == "anchorMax") rectTransform.setAnchorMax(v);
                if (member == "pivot") rectTransform.setPivot(v);
                if (member == "anchoredPosition") rectTransform.setAnchoredPosition(v);
                if (member == "sizeDelta") rectTransform.setSizeDelta(v);
            }
        } catch (const FieldError& error) {
            throw SceneFileError(file_, path,
                                 std::string(key) + " \"" + member + "\": " + error.what());
        }
    }
}

void SceneFileBuilder::AddComponent(SceneObject& object, const Json& json,
                                    const std::string& path) {
    const std::string& typeName = scene_syntax::ComponentTypeName(json, file_, path);
    const ComponentType* type = registry_.Find(typeName);
    if (type == nullptr)
        throw SceneFileError(file_, path, "unknown component type \"" + typeName + "\"");
    if (!type->CanCreate())
        throw SceneFileError(file_, path, "component type " + typeName + " cannot be created");
    const Json* fields = scene_syntax::ComponentFields(json, file_, path);
    if (fields != nullptr) {
        // Names are checked before the component is made, which lets FillFields use the result of
        // FindField without a null test.
        for (const auto& [name, value] : fields->items()) {
            if (type->FindField(name) == nullptr)
                throw SceneFileError(file_, path,
                                     "component " + typeName + ": unknown field \"" + name + "\"");
        }
    }

    std::shared_ptr<Component> component = type->Make();
    try {
        object.AddComponent(component);
    } catch (const std::exception& error) {
        throw SceneFileError(file_, path, "component " + typeName + ": " + error.what());
    }
    if (auto enabled = json.find("enabled"); enabled != json.end()) {
        if (!enabled->is_boolean())
            throw SceneFileError(file_, path,
                                 "component " + typeName + ": \"enabled\": expected bool, got " +
                                     DescribeJson(*enabled));
        // Only a Behaviour has an enabled state. For other components, true is accepted and
        // changes nothing, while false is an error.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            behaviour->SetEnabled(enabled->get<bool>());
        } else if (!enabled->get<bool>()) {
            throw SceneFileError(file_, path, "component " + typeName + " cannot be disabled");
        }
    }
    // Copies the path for later messages but not the field values, which stay in the document.
    if (fields != nullptr) pending_.push_back({component, type, fields, path});
}

void SceneFileBuilder::FillFields(const PendingFields& pending) {
    for (const auto& [name, value] : pending.fields->items()) {
        const FieldInfo* field = pending.type->FindField(name);
        try {
            // Set may call back into FindObject, FindComponentType and FindAsset, so a FieldError
            // thrown there also gains the object path and field name below.
            field->Set(*pending.component, value, *this);
        } catch (const std::exception& error) {
            // FieldError for a bad value; anything else comes from a property's setter.
            throw SceneFileError(file_, pending.path,
                                 "component " + pending.type->FullName() + " field \"" + name +
                                     "\": " + error.what());
        }
    }
}

std::shared_ptr<SceneObject> SceneFileBuilder::FindObject(std::string_view path) {
    auto slash = path.find('/');
    // Without a slash the whole path is the root's name; "Canvas/UIRoot" splits into the root
    // "Canvas" and the rest "UIRoot".
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        // The first root with the name decides the result. If two roots share it, the second is
        // not searched, even when the rest of the path is missing under the first.
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        std::string_view rest = path.substr(slash + 1);
        if (rest.empty()) return nullptr;
        Handle<Transform> found = root->GetTransform().Find(rest);
        return found ? found->GetSceneObject().Self().Lock() : nullptr;
    }
    return nullptr;
}

const ComponentType* SceneFileBuilder::FindComponentType(std::string_view fullName) {
    return registry_.Find(fullName);
}

const ComponentType* SceneFileBuilder::FindComponentType(std::type_index type) {
    return registry_.Find(type);
}

std::shared_ptr<Object> SceneFileBuilder::FindAsset(const AssetRef& ref, std::type_index kind) {
    if (assets_ == nullptr)
        throw FieldError("no asset resolver to load the asset " + ref.Describe());
    auto asset = assets_->Resolve(ref, kind);
    if (!asset) throw FieldError("asset " + ref.Describe() + " not found");
    return asset;
}

}  // namespace zindle
