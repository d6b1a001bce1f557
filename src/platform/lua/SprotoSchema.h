// The schemas of the sproto.core module: types of tagged fields, read from their text form
// (docs/script-api.md gives the grammar). Parsing refuses a faulty schema with
// std::invalid_argument naming the line.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zindle::lua {

struct SprotoField {
    enum class Kind { Integer, Boolean, String, Double, Struct };
    std::string name;
    int tag = 0;
    Kind kind = Kind::Integer;
    bool array = false;
    std::string typeName;  // of a Struct field, as the schema names it
    int structType = -1;   // index of that type
};

struct SprotoType {
    std::string name;                 // full name: nested types are Outer.Inner
    std::vector<SprotoField> fields;  // by ascending tag

    const SprotoField* FieldByTag(int tag) const;
};

class SprotoSchema {
  public:
    static SprotoSchema Parse(std::string_view text);

    const SprotoType* Find(std::string_view name) const;
    const SprotoType& At(int index) const { return types_.at(static_cast<size_t>(index)); }

  private:
    std::vector<SprotoType> types_;
    friend class SprotoSchemaParser;
};

}  // namespace zindle::lua
