/*
 * Checks the JSON shape of a scene document piece by piece and hands back references or pointers
 * into it, so the results live only as long as the caller's document. A mismatch is thrown as
 * SceneFileError, with the object's path wherever one is known. An absent optional part comes back
 * as nullptr, which keeps it apart from a part of the wrong type.
 */
#include "platform/scenefile/SceneFileSyntax.h"

#include <algorithm>

namespace zindle::scene_syntax {

const Json& Roots(const Json& document, const std::string& file) {
    if (!document.is_object())
        throw SceneFileError(
            file, "", "expected a JSON object with \"objects\", got " + DescribeJson(document));
    // Runs before the lookup, so a misspelt {"object": []} is reported as an unknown key rather
    // than as a missing array.
    for (const auto& [key, value] : document.items()) {
        if (key != "objects") throw SceneFileError(file, "", "unknown key \"" + key + "\"");
    }
    auto found = document.find("objects");
    if (found == document.end() || !found->is_array())
        throw SceneFileError(file, "", "expected an \"objects\" array");
    return *found;
}

// Accepts any JSON value, so an entry has a path for messages before its own shape is checked. An
// entry without a string name at index 2 under "Canvas" gives "Canvas/[2]".
std::string ObjectPath(const std::string& parentPath, const Json& object, std::size_t index) {
    std::string own = "[" + std::to_string(index) + "]";
    if (object.is_object()) {
        auto name = object.find("name");
        if (name != object.end() && name->is_string()) own = name->get<std::string>();
    }
    return parentPath.empty() ? own : parentPath + "/" + own;
}

void CheckKeys(const Json& json, std::span<const std::string_view> allowed, std::string_view what,
               const std::string& file, const std::string& path) {
    if (!json.is_object())
        throw SceneFileError(
            file, path,
            "expected " + std::string(what) + " as a JSON object, got " + DescribeJson(json));
    for (const auto& [key, value] : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw SceneFileError(file, path, "unknown key \"" + key + "\" in " + std::string(what));
    }
}

// An explicit null counts as present and throws; only a missing key yields nullptr.
const Json* OptionalArray(const Json& json, const char* key, const std::string& file,
                          const std::string& path) {
    auto found = json.find(key);
    if (found == json.end()) return nullptr;
    if (!found->is_array())
        throw SceneFileError(
            file, path,
            "expected \"" + std::string(key) + "\" as an array, got " + DescribeJson(*found));
    return &*found;
}

const std::string& ComponentTypeName(const Json& component, const std::string& file,
                                     const std::string& path) {
    // Also rejects a non-object, so that is not reported as a missing type.
    CheckKeys(component, kComponentKeys, "component", file, path);
    auto type = component.find("type");
    if (type == component.end() || !type->is_string() ||
        type->get_ref<const std::string&>().empty())
        throw SceneFileError(file, path, "a component needs a \"type\" name");
    return type->get_ref<const std::string&>();
}

// Call ComponentTypeName first: the error text below reads "type" with at(), which throws the JSON
// library's own exception when the key is missing.
const Json* ComponentFields(const Json& component, const std::string& file,
                            const std::string& path) {
    auto fields = component.find("fields");
    if (fields == component.end()) return nullptr;
    if (!fields->is_object())
        throw SceneFileError(file, path,
                             "component " + component.at("type").get<std::string>() +
                                 ": expected \"fields\" as a JSON object, got " +
                                 DescribeJson(*fields));
    return &*fields;
}

}  // namespace zindle::scene_syntax
