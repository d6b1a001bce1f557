#pragma once
// Shape checks shared by everything that walks a scene file (building, listing assets), so
// each reports a malformed file the same way. Internal to the scene-file code.

#include "platform/reflect/FieldKind.h"
#include "platform/scenefile/SceneFileError.h"

#include <span>
#include <string>
#include <string_view>

namespace zindle::scene_syntax {

/// The "objects" array of a document; SceneFileError when the document has another shape.
const Json& Roots(const Json& document, const std::string& file);

/// The path of an object for messages: `parentPath/name`, or `parentPath/[index]` when the
/// object has no usable name. Roots have an empty parent path.
std::string ObjectPath(const std::string& parentPath, const Json& object, std::size_t index);

/// Raises SceneFileError unless `json` is an object whose keys are all in `allowed`. `what`
/// names the part in messages ("object", "component", "transform").
void CheckKeys(const Json& json, std::span<const std::string_view> allowed, std::string_view what,
               const std::string& file, const std::string& path);

/// The member `key` when present and an array (nullptr when absent); SceneFileError otherwise.
const Json* OptionalArray(const Json& json, const char* key, const std::string& file,
                          const std::string& path);

/// Keys of an object, of a component entry.
inline constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "layer", "active", "transform", "rectTransform", "components", "children"};
inline constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

/// A component entry's "type" text; SceneFileError when missing or not a non-empty string.
const std::string& ComponentTypeName(const Json& component, const std::string& file,
                                     const std::string& path);
/// A component entry's "fields" object, or nullptr when absent; SceneFileError otherwise.
const Json* ComponentFields(const Json& component, const std::string& file,
                            const std::string& path);

}  // namespace zindle::scene_syntax
