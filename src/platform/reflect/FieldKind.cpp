/*
 * Turns field kinds and JSON values into short texts for messages, and implements the context used
 * for field access outside a file. JsonExcerpt renders a value's contents through the recursive
 * AppendExcerpt, which adds to one shared string whose length decides when the walk stops.
 * DescribeJson names the type and shows contents for scalars only. DetachedFieldContext answers
 * component type lookups from its optional registry, while resolving or naming an object and
 * finding an asset raise FieldError.
 */
#include "platform/reflect/FieldKind.h"

#include "platform/reflect/ComponentRegistry.h"

namespace zindle {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int32:
            return "int32";
        case FieldKind::Int64:
            return "int64";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Color:
            return "color";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::TransformRef:
            return "transform reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::AssetName:
            return "asset name";
        case FieldKind::List:
            return "list";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Without a default
    // case, compilers can warn when a new kind is not handled above.
    return "unknown";
}

namespace {

constexpr std::size_t kExcerptLength = 60;

// The length is checked before appending, so out may end up longer than the limit; JsonExcerpt
// makes the final cut.
void AppendExcerpt(const Json& value, std::string& out, int depth) {
    if (out.size() > kExcerptLength) return;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Cutting before dump avoids escaping a huge string in full. The cut may split a UTF-8
        // sequence, on which dump's default strict handler would throw, hence the replace handler.
        out += Json(text.substr(0, kExcerptLength))
                   .dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool array = value.is_array();
    // Depth 0 is the outermost value, so arrays nested ten deep give eight opening brackets, then
    // "[...]", then eight closing ones.
    if (depth >= 8) {
        out += array ? "[...]" : "{...}";
        return;
    }
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= kExcerptLength; ++it) {
        if (!first) out += ',';
        first = false;
        if (!array)
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        AppendExcerpt(*it, out, depth + 1);
    }
    out += array ? ']' : '}';
}

}  // namespace

std::string JsonExcerpt(const Json& value) {
    std::string out;
    AppendExcerpt(value, out, 0);
    // The limit counts bytes before the dots: an 80-byte rendering becomes 60 bytes plus "...", 63
    // in all, while one of exactly 60 stays whole.
    if (out.size() > kExcerptLength) out = out.substr(0, kExcerptLength) + "...";
    return out;
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "bool true" : "bool false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number " + value.dump();
        case Json::value_t::string: {
            // Long texts are cut so a message stays one readable line.
            std::string text = value.get<std::string>();
            // The dots are added before quoting and so appear inside the quotes; a 50-byte text
            // shows its first 40 bytes and "...".
            if (text.size() > 40) text = text.substr(0, 40) + "...";
            // The cut may split a UTF-8 sequence; the message shows it replaced.
            return "string " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        default:
            return "binary";
    }
}

std::shared_ptr<SceneObject> DetachedFieldContext::FindObject(std::string_view path) {
    throw FieldError("cannot resolve the object path \"" + std::string(path) +
                     "\" outside a scene file");
}

const ComponentType* DetachedFieldContext::FindComponentType(std::string_view fullName) {
    // Without a registry every type counts as unknown, which callers see as nullptr, the same
    // answer as for an unregistered name.
    return registry_ != nullptr ? registry_->Find(fullName) : nullptr;
}

const ComponentType* DetachedFieldContext::FindComponentType(std::type_index type) {
    return registry_ != nullptr ? registry_->Find(type) : nullptr;
}

std::shared_ptr<Object> DetachedFieldContext::FindAsset(const AssetRef& ref, std::type_index) {
    throw FieldError("cannot load the asset " + ref.Describe() + " outside a scene file");
}

std::optional<std::string> DetachedFieldContext::PathOf(const SceneObject&) {
    throw FieldError("cannot name an object reference outside a scene file");
}

const ComponentType* DetachedFieldContext::TypeOf(const Component& component) {
    return registry_ != nullptr ? registry_->TypeOf(component) : nullptr;
}

// Unlike PathOf this does not throw: nullopt says the name is unknown and leaves the response to
// the caller.
std::optional<AssetRef> DetachedFieldContext::AssetNameOf(const Object&) {
    return std::nullopt;
}

}  // namespace zindle
