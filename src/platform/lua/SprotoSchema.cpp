/*
 * Turns schema text into a flat list of types whose struct fields refer to each other by index.
 * The text is first cut into tokens that remember their line, then a recursive descent parser
 * fills the list, and a last pass turns type names into indexes, so a type may be used before it
 * is defined or inside itself. Faults surface as std::invalid_argument. The lookups at the end
 * serve the finished schema and count on the field order the parser sets up.
 */
#include "platform/lua/SprotoSchema.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace zindle::lua {

namespace {

struct SchemaToken {
    std::string text;
    int line = 0;
};

bool IsSprotoNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::vector<SchemaToken> TokenizeSprotoSchema(std::string_view text) {
    std::vector<SchemaToken> tokens;
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') ++line;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (IsSprotoNameChar(c)) {
            size_t start = i;
            // A dotted name (Outer.Inner) is one token; a lone dot opens a type definition.
            while (i < text.size() &&
                   (IsSprotoNameChar(text[i]) ||
                    (text[i] == '.' && i + 1 < text.size() && IsSprotoNameChar(text[i + 1])))) {
                ++i;
            }
            tokens.push_back({std::string(text.substr(start, i - start)), line});
        } else if (c == '{' || c == '}' || c == ':' || c == '*' || c == '.') {
            tokens.push_back({std::string(1, c), line});
            ++i;
        } else {
            throw std::invalid_argument("schema line " + std::to_string(line) +
                                        ": unexpected character '" + std::string(1, c) + "'");
        }
    }
    return tokens;
}

// Looked up before the schema's own types, so these names always mean the built-in kind in a
// field. "binary" shares the kind of "string", as Lua strings hold arbitrary bytes.
const std::map<std::string, SprotoField::Kind, std::less<>> kBuiltinKinds = {
    {"integer", SprotoField::Kind::Integer}, {"boolean", SprotoField::Kind::Boolean},
    {"string", SprotoField::Kind::String},   {"binary", SprotoField::Kind::String},
    {"double", SprotoField::Kind::Double},
};

// Keeps the encoder's gap value within 16 bits: the largest gap, 32767, gives 2 * 32767 - 1 =
// 65533.
constexpr int kSprotoMaxTag = 0x7fff;

}  // namespace

// Recursive descent over the tokens; struct references are resolved once every type is known.
class SprotoSchemaParser {
  public:
    explicit SprotoSchemaParser(std::string_view text) : tokens_(TokenizeSprotoSchema(text)) {}

    SprotoSchema Parse() {
        while (pos_ < tokens_.size()) ParseType("");
        for (size_t i = 0; i < schema_.types_.size(); ++i) Resolve(schema_.types_[i]);
        return std::move(schema_);
    }

  private:
    // Names the line of the token at `pos_`, or of the last token once the input is used up.
    // Callers that have already taken the faulty token step back first.
    [[noreturn]] void Fail(const std::string& what) const {
        int line = pos_ < tokens_.size() ? tokens_[pos_].line
                                         : (tokens_.empty() ? 1 : tokens_.back().line);
        throw std::invalid_argument("schema line " + std::to_string(line) + ": " + what);
    }

    const std::string& Next(const char* expected) {
        if (pos_ >= tokens_.size()) Fail(std::string("expected ") + expected + " at the end");
        return tokens_[pos_++].text;
    }

    void Expect(const char* token) {
        if (Next(token) != token) {
            --pos_;
            Fail(std::string("expected '") + token + "', got '" + tokens_[pos_].text + "'");
        }
    }

    std::string Name(const char* what) {
        const std::string& name = Next(what);
        if (!IsSprotoNameChar(name[0]) || std::isdigit(static_cast<unsigned char>(name[0]))) {
            --pos_;
            Fail(std::string("expected ") + what + ", got '" + name + "'");
        }
        return name;
    }

    bool At(const char* token) const {
        return pos_ < tokens_.size() && tokens_[pos_].text == token;
    }

    // Nested types land in the same flat list under their full name, so an Inner inside Outer
    // becomes "Outer.Inner".
    void ParseType(const std::string& outer) {
        Expect(".");
        std::string name = outer.empty() ? Name("a type name") : outer + "." + Name("a type name");
        if (schema_.Find(name) != nullptr) Fail("type '" + name + "' defined twice");
        // An index rather than a reference, because a nested ParseType grows the vector and may
        // move its elements.
        size_t index = schema_.types_.size();
        schema_.types_.push_back({name, {}});
        Expect("{");
        // Also ends on a missing brace: at the end of the input ParseField fails for want of a
        // name.
        while (!At("}")) {
            if (At(".")) {
                ParseType(name);
            } else {
                ParseField(index);
            }
        }
        Expect("}");
        auto& fields = schema_.types_[index].fields;
        // FieldByTag searches by halves and the encoder computes gaps from neighbours; both need
        // ascending tags, whatever order the text has.
        std::sort(fields.begin(), fields.end(),
                  [](const SprotoField& a, const SprotoField& b) { return a.tag < b.tag; });
    }

    void ParseField(size_t type) {
        SprotoField field;
        field.name = Name("a field name");
        const std::string& tag = Next("a tag");
        // The tests run left to right: only digits, then at most five of them, so std::stoi meets
        // neither a stray character nor a number too large for int.
        if (!std::all_of(tag.begin(), tag.end(), [](char c) { return std::isdigit(c); }) ||
            tag.size() > 5 || std::stoi(tag) > kSprotoMaxTag) {
            --pos_;
            Fail("field '" + field.name + "' needs a tag from 0 to 32767");
        }
        field.tag = std::stoi(tag);
        Expect(":");
        if (At("*")) {
            field.array = true;
            ++pos_;
        }
        std::string typeName = Name("a field type");
        for (const SprotoField& other : schema_.types_[type].fields) {
            if (other.tag == field.tag) Fail("tag " + tag + " used twice");
            if (other.name == field.name) Fail("field '" + field.name + "' defined twice");
        }
        auto builtin = kBuiltinKinds.find(typeName);
        if (builtin != kBuiltinKinds.end()) {
            field.kind = builtin->second;
        } else {
            field.kind = SprotoField::Kind::Struct;
            // Kept by name for now; Resolve finds the index once all types have been read.
            field.typeName = typeName;
        }
        schema_.types_[type].fields.push_back(std::move(field));
    }

    // A reference is looked up from the innermost scope of the type that names it outwards.
    void Resolve(SprotoType& type) {
        for (SprotoField& field : type.fields) {
            if (field.kind != SprotoField::Kind::Struct) continue;
            std::string scope = type.name;
            // For a field of type C in A.B this tries A.B.C, then A.C, then C, so the innermost
            // match wins. An empty scope is the outermost one, and a miss there is an error.
            for (;;) {
                std::string candidate =
                    scope.empty() ? field.typeName : scope + "." + field.typeName;
                if (FindIndex(candidate, field.structType)) break;
                if (scope.empty()) {
                    throw std::invalid_argument("schema: field '" + type.name + "." + field.name +
                                                "' names unknown type '" + field.typeName + "'");
                }
                size_t dot = scope.rfind('.');
                scope = dot == std::string::npos ? "" : scope.substr(0, dot);
            }
        }
    }

    // Leaves `index` untouched when nothing matches.
    bool FindIndex(const std::string& name, int& index) const {
        for (size_t i = 0; i < schema_.types_.size(); ++i) {
            if (schema_.types_[i].name == name) {
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    std::vector<SchemaToken> tokens_;
    size_t pos_ = 0;
    SprotoSchema schema_;
};

// Returns null for a tag the type lacks, which the decoder takes as a field to skip.
const SprotoField* SprotoType::FieldByTag(int tag) const {
    auto it = std::lower_bound(fields.begin(), fields.end(), tag,
                               [](const SprotoField& f, int t) { return f.tag < t; });
    return it != fields.end() && it->tag == tag ? &*it : nullptr;
}

SprotoSchema SprotoSchema::Parse(std::string_view text) {
    return SprotoSchemaParser(text).Parse();
}

// The pointer goes into the schema's own list, so it is good only while that schema lives.
const SprotoType* SprotoSchema::Find(std::string_view name) const {
    for (const SprotoType& type : types_) {
        if (type.name == name) return &type;
    }
    return nullptr;
}

}  // namespace zindle::lua
