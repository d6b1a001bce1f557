#pragma once
// Reading a JSON asset file member by member, every error naming the file and the member, as
// "Spin.anim.json: "curves[0].keys[1].time": must be a number".

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/BoundedJson.h"
#include "platform/reflect/FieldKind.h"

namespace zindle {

/// The shared reading steps of the animation module's file readers; `Error` is what they throw.
template <class Error>
class JsonFieldReader {
  protected:
    explicit JsonFieldReader(std::string_view fileName) : fileName_(fileName) {}

    /// The file's one JSON object; `what` names the file's kind in the error ("a clip file").
    Json ParseObject(std::string_view text, const char* what) const {
        bool tooDeep = false;
        Json json = ParseBoundedJson<Json>(text, &tooDeep);
        if (tooDeep) Fail("", "arrays and objects nested too deeply");
        if (json.is_discarded()) Fail("", "not valid JSON");
        if (!json.is_object()) Fail("", std::string(what) + " holds one JSON object");
        return json;
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        std::string message(fileName_);
        if (!field.empty()) message += ": \"" + field + "\"";
        throw Error(message + ": " + problem);
    }

    /// Calls `read(item, where)` for each item of an array.
    template <class F>
    void ForEach(const Json& value, const std::string& at, F&& read) const {
        if (!value.is_array()) Fail(at, "must be an array");
        for (std::size_t i = 0; i < value.size(); ++i) {
            read(value[i], at + "[" + std::to_string(i) + "]");
        }
    }

    /// Calls `read(key, member, where)` for each member of an object, refusing unknown ones.
    template <class F>
    void Members(const Json& value, const std::string& at, std::initializer_list<const char*> known,
                 F&& read) const {
        if (!value.is_object()) Fail(at, "must be an object");
        for (const auto& [key, member] : value.items()) {
            // A plain name for the lambda: clang 14 cannot capture a structured binding.
            const std::string& name = key;
            std::string where = at.empty() ? name : at + "." + name;
            if (std::none_of(known.begin(), known.end(),
                             [&](const char* k) { return name == k; })) {
                std::string names;
                for (const char* k : known) names += (names.empty() ? "" : ", ") + std::string(k);
                Fail(where, "unknown member (known: " + names + ")");
            }
            read(key, member, where);
        }
    }

    float Number(const Json& value, const std::string& at) const {
        if (!value.is_number()) Fail(at, "must be a number");
        float number = value.get<float>();
        if (!std::isfinite(number)) Fail(at, "must be a finite number");
        return number;
    }

    float NonNegative(const Json& value, const std::string& at) const {
        float number = Number(value, at);
        if (number < 0.0f) Fail(at, "must not be negative");
        return number;
    }

    std::string Text(const Json& value, const std::string& at) const {
        if (!value.is_string()) Fail(at, "must be a string");
        return value.get<std::string>();
    }

  private:
    std::string_view fileName_;
};

}  // namespace zindle
