/*
 * Gives scripts handles onto one shared JSON document. Each handle holds the document's root and a
 * path, and Node walks that path afresh on every use, so a view sees changes made through other
 * handles and fails once its container is gone. Reads and writes go through Node, and writes pass
 * CheckNesting before they touch the document. Parse reports failures through its error text,
 * while misuse of a handle throws.
 */
#include "script/JsonObject.h"

#include <stdexcept>

#include "platform/base/BoundedJson.h"

namespace tovrin {

namespace {

/// Levels of arrays and objects in `value` (0 for a plain value). Bounded by the nesting bound
/// the documents keep, so the recursion stays shallow.
int Depth(const JsonObject::Json& value) {
    if (!value.is_structured()) return 0;
    int deepest = 0;
    for (const auto& element : value) deepest = std::max(deepest, Depth(element));
    // [1, [2]] gives 2: the inner array counts 1 and this level adds one. An empty container still
    // counts 1.
    return deepest + 1;
}

}  // namespace

JsonObject::JsonObject() : JsonObject(Json::object()) {}

JsonObject::JsonObject(Json value) : root_(std::make_shared<Json>(std::move(value))) {
    if (!root_->is_structured()) {
        throw std::invalid_argument("a JSON object stands for an object or an array");
    }
}

// Used by View. Sharing the root keeps the whole document alive for as long as any view of it
// exists.
JsonObject::JsonObject(std::shared_ptr<Json> root, Json::json_pointer path)
    : root_(std::move(root)), path_(std::move(path)) {}

std::shared_ptr<JsonObject> JsonObject::NewArray() {
    return std::make_shared<JsonObject>(Json::array());
}

std::shared_ptr<JsonObject> JsonObject::Parse(std::string_view text, std::string& error) {
    bool tooDeep = false;
    Json value = zindle::ParseBoundedJson<Json>(text, &tooDeep);
    // Tested first, so text over the bound gets this reason whatever value the parser returned. On
    // success the caller's error string is left untouched.
    if (tooDeep) {
        error = "the text nests arrays and objects deeper than " +
                std::to_string(zindle::kMaxJsonNesting) + " levels";
        return nullptr;
    }
    if (value.is_discarded()) {
        error = "the text is not JSON";
        return nullptr;
    }
    if (!value.is_structured()) {
        error = "the text is not a JSON object or array";
        return nullptr;
    }
    return std::make_shared<JsonObject>(std::move(value));
}

// Resolves the path from the root each time instead of caching a pointer, since a write elsewhere
// in the document can move or remove the container.
JsonObject::Json& JsonObject::Node() const {
    Json* node = nullptr;
    try {
        node = &root_->at(path_);
    } catch (const Json::exception&) {
        node = nullptr;
    }
    // A path that still resolves is not enough: the member may have been overwritten with a plain
    // value such as a number.
    if (node == nullptr || !node->is_structured()) {
        throw std::runtime_error("the JSON member " + path_.to_string() +
                                 " this object stood for is gone");
    }
    return *node;
}

const JsonObject::Json& JsonObject::Value() const {
    return Node();
}

bool JsonObject::IsArray() const {
    return Node().is_array();
}

std::size_t JsonObject::Count() const {
    return Node().size();
}

// The pointer leads into the live document, so use it before the next write, which may move the
// member.
const JsonObject::Json* JsonObject::Find(const std::string& key) const {
    const Json& node = Node();
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

const JsonObject::Json* JsonObject::At(std::int64_t index) const {
    const Json& node = Node();
    if (!node.is_array() || index < 0 || static_cast<std::uint64_t>(index) >= node.size()) {
        return nullptr;
    }
    return &node[static_cast<std::size_t>(index)];
}

// Node is called only to check that this container still exists. The member itself is not looked
// up, so a wrong key shows when the view is first used. The key is appended as one path step, even
// if it contains a slash.
std::shared_ptr<JsonObject> JsonObject::View(const std::string& key) const {
    Node();
    return std::shared_ptr<JsonObject>(new JsonObject(root_, path_ / key));
}

// The view is tied to the position, not the element: after element 0 is removed, a view of index 1
// shows what was element 2.
std::shared_ptr<JsonObject> JsonObject::View(std::int64_t index) const {
    Node();
    return std::shared_ptr<JsonObject>(
        new JsonObject(root_, path_ / static_cast<std::size_t>(index)));
}

void JsonObject::CheckNesting(const Json& value) const {
    // The path's steps, this container and the value's own levels.
    int depth = 0;
    // For a view at /a/b the loop counts 2. Adding 1 for this container and 2 for the value [1,
    // [2]] makes 5 levels in the whole document.
    for (Json::json_pointer step = path_; !step.empty(); step = step.parent_pointer()) ++depth;
    if (depth + 1 + Depth(value) > zindle::kMaxJsonNesting) {
        throw std::invalid_argument("the document would nest arrays and objects deeper than " +
                                    std::to_string(zindle::kMaxJsonNesting) + " levels");
    }
}

void JsonObject::Set(const std::string& key, Json value) {
    Json& node = Node();
    if (!node.is_object()) throw std::invalid_argument("a JSON array has no named members");
    // Checked before the write, so a refused value leaves the document as it was.
    CheckNesting(value);
    node[key] = std::move(value);
}

void JsonObject::Set(std::int64_t index, Json value) {
    Json& node = Node();
    if (!node.is_array()) throw std::invalid_argument("a JSON object has no numbered elements");
    // The size itself is allowed: with 3 elements, 0 to 2 replace, 3 appends and 4 throws.
    if (index < 0 || static_cast<std::uint64_t>(index) > node.size()) {
        throw std::invalid_argument("index " + std::to_string(index) + " is past the end of " +
                                    std::to_string(node.size()) + " elements");
    }
    CheckNesting(value);
    if (static_cast<std::size_t>(index) == node.size()) {
        node.push_back(std::move(value));
    } else {
        node[static_cast<std::size_t>(index)] = std::move(value);
    }
}

void JsonObject::Add(Json value) {
    // On an object the count is its number of members, and Set then refuses the call because it is
    // not an array.
    Set(static_cast<std::int64_t>(Count()), std::move(value));
}

bool JsonObject::Remove(const std::string& key) {
    Json& node = Node();
    return node.is_object() && node.erase(key) > 0;
}

bool JsonObject::Remove(std::int64_t index) {
    Json& node = Node();
    if (!node.is_array() || index < 0 || static_cast<std::uint64_t>(index) >= node.size()) {
        return false;
    }
    // Later elements move down by one, so their indices change.
    node.erase(static_cast<std::size_t>(index));
    return true;
}

std::vector<std::string> JsonObject::Keys() const {
    std::vector<std::string> keys;
    const Json& node = Node();
    if (!node.is_object()) return keys;
    for (const auto& [key, value] : node.items()) keys.push_back(key);
    return keys;
}

std::string JsonObject::ToText(int indent) const {
    // Bytes that are not valid UTF-8 come out as the replacement character; the default handler
    // would throw.
    return Node().dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tovrin
