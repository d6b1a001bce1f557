/*
 * Does the checking and converting behind the field codecs, so that the templates in the header
 * stay thin. On reading, a JSON value is tested for kind, shape and range before anything is
 * handed back, and a misfit raises FieldError with the form that was expected. Paths, type names
 * and assets are resolved through the FieldReadContext passed in, while writing asks a
 * FieldWriteContext for the names. A component reference takes two steps: ReadObjectRef finds the
 * object and the optional type name, then FindComponentOn picks the component on it.
 */
#include "platform/reflect/FieldCodec.h"

#include "platform/reflect/ComponentType.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zindle::field_detail {

namespace {

// Going through a JSON string escapes quotes and control characters, so a name such as a"b shows
// as "a\"b" in a message.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump();
}

// Returns a reference into `object` itself, so it holds only while that JSON value lives
// unchanged. A missing key, a non-string and an empty string are refused alike.
const std::string& RequireString(const Json& object, const char* key, std::string_view form) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string() ||
        found->get_ref<const std::string&>().empty())
        throw FieldError("expected " + std::string(form) + ", got " + JsonExcerpt(object));
    return found->get_ref<const std::string&>();
}

constexpr std::string_view kAssetForm =
    R"(asset {"asset": name, "bundle": path} or {"resource": path})";
constexpr std::string_view kRefForm = R"(reference {"ref": path})";

}  // namespace

std::int64_t ReadInteger(const Json& value, std::int64_t min, std::int64_t max,
                         std::string_view kindName) {
    if (!value.is_number_integer())
        throw FieldError("expected " + std::string(kindName) + ", got " + DescribeJson(value));
    bool inRange;
    std::int64_t result = 0;
    // The JSON library stores parsed non-negative integers as unsigned, so they are compared as
    // unsigned before the signed result is used. 9223372036854775808 would turn negative if cast
    // first and could then pass a signed check for int64. `min` is not tested here, so callers
    // must pass one that is zero or negative.
    if (value.is_number_unsigned()) {
        auto unsignedValue = value.get<std::uint64_t>();
        inRange = unsignedValue <= static_cast<std::uint64_t>(max);
        result = static_cast<std::int64_t>(unsignedValue);
    } else {
        result = value.get<std::int64_t>();
        inRange = result >= min && result <= max;
    }
    if (!inRange)
        throw FieldError("value " + value.dump() + " is out of range for " + std::string(kindName));
    return result;
}

double ReadNumber(const Json& value, std::string_view kindName) {
    if (!value.is_number())
        throw FieldError("expected " + std::string(kindName) + ", got " + DescribeJson(value));
    return value.get<double>();
}

float ReadFloat(const Json& value, std::string_view kindName) {
    const double number = ReadNumber(value, kindName);
    // A larger number would be infinite as a float.
    if (!(std::abs(number) <= std::numeric_limits<float>::max()))
        throw FieldError("value " + value.dump() + " is out of range for " + std::string(kindName));
    return static_cast<float>(number);
}

void ReadNumbers(const Json& value, float* out, int count, int minCount,
                 std::string_view kindName) {
    // A non-array counts as size 0, which keeps the loops below from indexing into it.
    auto size = static_cast<int>(value.is_array() ? value.size() : 0);
    bool fits = value.is_array() && size >= minCount && size <= count;
    for (int i = 0; fits && i < size; ++i) fits = value[static_cast<std::size_t>(i)].is_number();
    if (!fits) {
        // The "or" wording suits bounds that differ by one: a colour passes 3 and 4 and gets "3 or
        // 4".
        std::string expected = minCount == count
                                   ? std::to_string(count)
                                   : std::to_string(minCount) + " or " + std::to_string(count);
        throw FieldError("expected " + std::string(kindName) + " (an array of " + expected +
                         " numbers), got " +
                         (value.is_array() ? JsonExcerpt(value) : DescribeJson(value)));
    }
    // Checked before any is stored, so a refused array leaves `out` as it was.
    std::vector<float> read;
    // ReadFloat can still throw here, since the first pass checked only that elements are numbers:
    // [1, 1e300, 2] passes that pass and fails at its second element.
    for (int i = 0; i < size; ++i)
        read.push_back(ReadFloat(value[static_cast<std::size_t>(i)], kindName));
    // Copies only what was given. A colour read from [0.2, 0.4, 0.6] keeps the alpha of 1 that its
    // codec put in `out` beforehand.
    std::copy(read.begin(), read.end(), out);
}

Json WriteNumbers(const float* values, int count) {
    Json json = Json::array();
    // Each float is widened to the double that JSON holds, so 0.1f is written as
    // 0.10000000149011612 and reads back as the same float.
    for (int i = 0; i < count; ++i) json.push_back(values[i]);
    return json;
}

// `componentName` is touched only when `allowComponent` is true, so a caller that passes false may
// pass nullptr. It is left alone when the key is absent, so the caller must start with an empty
// string for "none given".
std::shared_ptr<SceneObject> ReadObjectRef(const Json& value, FieldReadContext& context,
                                           bool allowComponent, std::string* componentName) {
    std::string form(kRefForm);
    if (allowComponent) form = R"(reference {"ref": path[, "component": type]})";
    if (!value.is_object() || !value.contains("ref"))
        throw FieldError("expected " + form + " or null, got " + DescribeJson(value));
    // Unknown keys are refused rather than ignored, so a misspelt "component" cannot silently
    // select a different component. With `allowComponent` false, "component" itself is refused.
    for (const auto& [key, member] : value.items()) {
        if (key == "ref") continue;
        if (key == "component" && allowComponent) {
            if (!member.is_string())
                throw FieldError("expected a component type name, got " + DescribeJson(member));
            *componentName = member.get<std::string>();
            continue;
        }
        throw FieldError("unexpected key " + Quoted(key) + " in a reference");
    }
    const std::string& path = RequireString(value, "ref", form);
    auto object = context.FindObject(path);
    if (!object) throw FieldError("no object at path " + Quoted(path));
    return object;
}

// One of the keys is enough, so a half-written {"asset": "Tree"} in an object handle goes on to
// ReadAssetForm and gets the message about asset forms, not the one about references.
bool IsAssetForm(const Json& value) {
    return value.is_object() && (value.contains("asset") || value.contains("resource"));
}

AssetRef ReadAssetForm(const Json& value) {
    if (!value.is_object())
        throw FieldError("expected " + std::string(kAssetForm) + " or null, got " +
                         DescribeJson(value));
    // The size tests make each form exact: {"resource": "a", "bundle": "b"} matches neither branch
    // and is refused.
    if (value.contains("resource") && value.size() == 1)
        return AssetRef::Resource(RequireString(value, "resource", kAssetForm));
    if (value.contains("asset") && value.contains("bundle") && value.size() == 2)
        return AssetRef::InBundle(RequireString(value, "bundle", kAssetForm),
                                  RequireString(value, "asset", kAssetForm));
    throw FieldError("expected " + std::string(kAssetForm) + ", got " + JsonExcerpt(value));
}

Json WriteAssetForm(const AssetRef& ref) {
    Json json = Json::object();
    if (ref.IsResource()) {
        json["resource"] = ref.resource;
    } else {
        // Json keeps insertion order, so "asset" comes before "bundle" in the output.
        json["asset"] = ref.name;
        json["bundle"] = ref.bundle;
    }
    return json;
}

Json WriteObjectRef(const SceneObject& object, FieldWriteContext& context) {
    auto path = context.PathOf(object);
    if (!path)
        throw FieldError("refers to the object " + Quoted(object.GetName()) +
                         " outside the written objects");
    Json json = Json::object();
    json["ref"] = *path;
    return json;
}

// Returns the first match in the object's component order, so without a type name an object
// holding two suitable components yields the earlier one. A type name narrows the candidates, but
// `accepts` must still agree.
std::shared_ptr<Component> FindComponentOn(const SceneObject& object, std::string_view path,
                                           const std::string& typeName,
                                           bool (*accepts)(const Component&),
                                           std::string_view wanted, FieldReadContext& context) {
    const ComponentType* type = nullptr;
    if (!typeName.empty()) {
        type = context.FindComponentType(typeName);
        if (type == nullptr) throw FieldError("unknown component type " + Quoted(typeName));
    }
    bool typeSeen = false;
    for (const auto& component : object.Components()) {
        // Destroyed components may still be in the list, and a reference must not bind to one.
        if (component->IsDestroyed()) continue;
        if (type != nullptr && !type->IsInstance(*component)) continue;
        // Separates two failures: the named type is present but does not fit the field, or nothing
        // suitable was found. Without a type name this stays false and the last message is used.
        typeSeen = type != nullptr;
        if (accepts(*component)) return component;
    }
    if (typeSeen)
        throw FieldError("component " + typeName + " on " + Quoted(path) + " is not a " +
                         std::string(wanted));
    throw FieldError("the object " + Quoted(path) + " has no component " +
                     (typeName.empty() ? std::string(wanted) : typeName));
}

// `kind` guides the lookup only; the codecs still cast the result with AssetAs, which refuses an
// asset of another type.
std::shared_ptr<Object> ReadAsset(const Json& value, std::type_index kind,
                                  FieldReadContext& context) {
    return context.FindAsset(ReadAssetForm(value), kind);
}

Json WriteAsset(const Object& asset, FieldWriteContext& context) {
    auto name = context.AssetNameOf(asset);
    // An asset without a name could not be found again on reading, so writing fails instead of
    // storing null and losing the reference.
    if (!name)
        throw FieldError("refers to an asset with no known name (" + Quoted(asset.GetName()) + ")");
    return WriteAssetForm(*name);
}

std::string ComponentTypeName(std::type_index type, FieldReadContext& context) {
    if (const ComponentType* registered = context.FindComponentType(type))
        return registered->FullName();
    // Worded to complete FindComponentOn's message: "has no component of the field's type".
    return "of the field's type";
}

// Lets the codec templates get the name while their header sees ComponentType only as a forward
// declaration.
const std::string& FullNameOf(const ComponentType& type) {
    return type.FullName();
}

}  // namespace zindle::field_detail
