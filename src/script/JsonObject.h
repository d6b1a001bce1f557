#pragma once
// A JSON container (an object or an array) that scripts build, read and write, and hand to
// MyGameAnalyticsMgr.Dot. A member object or array read from it is a view into the same
// document: writes through the view land in the whole.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

class JsonObject {
  public:
    /// Members keep the order they were written in, as the records' texts do.
    using Json = nlohmann::ordered_json;

    /// An empty object.
    JsonObject();
    /// `value` must be an object or an array (std::invalid_argument otherwise).
    explicit JsonObject(Json value);
    static std::shared_ptr<JsonObject> NewArray();
    /// The object or array of `text`; nullptr with the reason in `error` for malformed text,
    /// text that is not an object or an array, or nesting deeper than the JSON bound.
    static std::shared_ptr<JsonObject> Parse(std::string_view text, std::string& error);

    bool IsArray() const;
    /// Members of an object, elements of an array.
    std::size_t Count() const;
    /// The member, or nullptr when there is none (an array has no named members).
    const Json* Find(const std::string& key) const;
    /// The element at a 0-based index, or nullptr past the end.
    const Json* At(std::int64_t index) const;
    /// A view of the member or element, which must be an object or an array.
    std::shared_ptr<JsonObject> View(const std::string& key) const;
    std::shared_ptr<JsonObject> View(std::int64_t index) const;

    /// Writes a member of an object. Throws std::invalid_argument on an array, or when the
    /// document would nest deeper than the JSON bound.
    void Set(const std::string& key, Json value);
    /// Writes an element of an array; the index one past the end appends. Throws
    /// std::invalid_argument on an object, past that index, or beyond the bound.
    void Set(std::int64_t index, Json value);
    /// Appends to an array.
    void Add(Json value);
    bool Remove(const std::string& key);
    bool Remove(std::int64_t index);
    /// An object's member names in order; empty for an array.
    std::vector<std::string> Keys() const;

    /// Compact text, or indented by `indent` spaces a level.
    std::string ToText(int indent = -1) const;
    /// The container this object stands for. Throws std::runtime_error when a view's member
    /// was removed or replaced by a value that is not an object or an array.
    const Json& Value() const;

  private:
    JsonObject(std::shared_ptr<Json> root, Json::json_pointer path);
    Json& Node() const;
    void CheckNesting(const Json& value) const;

    std::shared_ptr<Json> root_;
    Json::json_pointer path_;
};

}  // namespace tovrin
