// The "sproto.core" module: schemas from their text form, tables encoded by a type of the schema
// and decoded back, and the zero packing. docs/script-api.md gives the wire format byte by byte.

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/lua/HostState.h"
#include "platform/lua/SprotoPacking.h"
#include "platform/lua/SprotoSchema.h"

namespace zindle::lua {

namespace {

using Kind = SprotoField::Kind;

// Also a registry key: both names must differ, as luaL_checkudata tells a schema handle from a
// type handle by them.
constexpr const char* kSchemaMetatable = "zindle.SprotoSchema";
constexpr const char* kTypeMetatable = "zindle.SprotoType";
// Depths 0 to 64 pass, so a 66th nested struct is refused in either direction. A Lua table that
// contains itself ends here instead of using up the C stack.
constexpr int kSprotoMaxDepth = 64;
// An inline n is stored as (n + 1) * 2 in 16 bits: 0x7ffe gives 0xfffe, while 0x7fff would wrap to
// 0, the value that announces a data block.
constexpr lua_Integer kSprotoMaxInline = 0x7ffe;

struct SchemaHandle {
    std::shared_ptr<const SprotoSchema> schema;
};

struct TypeHandle {
    std::shared_ptr<const SprotoSchema> schema;  // keeps `type` alive
    const SprotoType* type;
};

// Runs as __gc and calls only the destructor, which drops the schema reference; the memory belongs
// to Lua.
template <typename Handle>
int CollectSprotoHandle(lua_State* L) {
    static_cast<Handle*>(lua_touserdata(L, 1))->~Handle();
    return 0;
}

template <typename Handle>
Handle& NewSprotoHandle(lua_State* L, const char* metatable, Handle value) {
    auto* handle = new (lua_newuserdatauv(L, sizeof(Handle), 0)) Handle(std::move(value));
    if (luaL_newmetatable(L, metatable)) {
        lua_pushcfunction(L, CollectSprotoHandle<Handle>);
        lua_setfield(L, -2, "__gc");
    }
    // Lua marks an object for finalization when its metatable is set, so __gc has to be in the
    // table by then. The handle is constructed earlier still, so the finalizer never meets raw
    // memory.
    lua_setmetatable(L, -2);
    return *handle;
}

// Writes the low `bytes` bytes, lowest first: 0x0102 in 2 bytes becomes 02 01.
void AppendSprotoLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The length counts the block's bytes but not itself: "abc" becomes 03 00 00 00 61 62 63.
void AppendSprotoBlock(std::string& out, std::string_view block) {
    AppendSprotoLittleEndian(out, block.size(), 4);
    out.append(block);
}

bool SprotoFitsInt32(lua_Integer n) {
    return n >= INT32_MIN && n <= INT32_MAX;
}

// Walks a Lua table by the schema, with the value at hand on top of the Lua stack. Struct builds
// the header, Field chooses between an inline value and a data block, and Array and Element build
// the block's bytes, Element going back to Struct for a nested table. The helpers leave the stack
// as they found it; whoever pushed a value pops it.
class SprotoEncoder {
  public:
    SprotoEncoder(lua_State* L, const SprotoSchema& schema) : L_(L), schema_(schema) {}

    // `index` must be absolute, since the values pushed here would shift a relative one. Fields
    // come by ascending tag and their blocks are appended in that order, which is how the decoder
    // pairs blocks with the zero header values.
    std::string Struct(const SprotoType& type, int index, int depth) {
        if (depth > kSprotoMaxDepth)
            luaL_error(L_, "type '%s' nests too deeply", type.name.c_str());
        luaL_checkstack(L_, 4, "sproto.core: nesting");
        std::vector<std::uint16_t> header;
        std::string data;
        int lastTag = -1;
        for (const SprotoField& field : type.fields) {
            lua_getfield(L_, index, field.name.c_str());
            // Only nil counts as absent; false is encoded. The tag of an absent field becomes part
            // of the next gap.
            if (lua_isnil(L_, -1)) {
                lua_pop(L_, 1);
                continue;
            }
            // Skipped tags become one odd value; field values are even. With tags 0 and 4 present
            // the gap is 3 and 5 is written. The decoder stands at tag 1 after the first field and
            // adds (5 + 1) / 2 = 3 to reach 4.
            int gap = field.tag - lastTag - 1;
            if (gap > 0) header.push_back(static_cast<std::uint16_t>(2 * gap - 1));
            lastTag = field.tag;
            header.push_back(Field(type, field, data, depth));
            lua_pop(L_, 1);
        }
        std::string out;
        // Two bytes hold the count: each header value uses up at least one tag, and the parser
        // admits only tags 0 to 32767.
        AppendSprotoLittleEndian(out, header.size(), 2);
        for (std::uint16_t value : header) AppendSprotoLittleEndian(out, value, 2);
        return out + data;
    }

  private:
    // The offending value must still be on top of the stack, as the message names its type.
    // luaL_error does not return but is declared to return int, hence the abort.
    [[noreturn]] void Refuse(const SprotoType& type, const SprotoField& field,
                             const char* expected) {
        luaL_error(L_, "field '%s.%s' expects %s, got %s", type.name.c_str(), field.name.c_str(),
                   expected, luaL_typename(L_, -1));
        std::abort();
    }

    // Accepts a float with an exact integer value, such as 3.0, but not 3.5. The type test is
    // needed because lua_tointegerx would also convert a string like "12".
    lua_Integer Integer(const SprotoType& type, const SprotoField& field) {
        int ok = 0;
        lua_Integer n = lua_tointegerx(L_, -1, &ok);
        if (!ok || lua_type(L_, -1) != LUA_TNUMBER) Refuse(type, field, "an integer");
        return n;
    }

    // Encodes the value on top of the stack; returns its header value (0: it went to `data`).
    std::uint16_t Field(const SprotoType& type, const SprotoField& field, std::string& data,
                        int depth) {
        if (field.array) {
            AppendSprotoBlock(data, Array(type, field, depth));
            return 0;
        }
        switch (field.kind) {
            case Kind::Integer: {
                lua_Integer n = Integer(type, field);
                // 5 travels as 12, and the decoder gets it back as 12 / 2 - 1. The result is even
                // and at least 2, so it is never taken for a gap or a data block.
                if (n >= 0 && n <= kSprotoMaxInline) return static_cast<std::uint16_t>((n + 1) * 2);
                std::string block;
                // The decoder tells the width by the block's length: -1 becomes 04 00 00 00 ff ff
                // ff ff.
                AppendSprotoLittleEndian(block, static_cast<std::uint64_t>(n),
                                         SprotoFitsInt32(n) ? 4 : 8);
                AppendSprotoBlock(data, block);
                return 0;
            }
            case Kind::Boolean:
                if (!lua_isboolean(L_, -1)) Refuse(type, field, "a boolean");
                // The same code as for the integers 1 and 0.
                return lua_toboolean(L_, -1) ? 4 : 2;
            default:
                AppendSprotoBlock(data, Element(type, field, depth));
                return 0;
        }
    }

    // A string, double or struct element as its bytes (no length).
    std::string Element(const SprotoType& type, const SprotoField& field, int depth) {
        std::string out;
        switch (field.kind) {
            case Kind::String: {
                // Checked first, because lua_tolstring would turn a number into a string in place.
                if (lua_type(L_, -1) != LUA_TSTRING) Refuse(type, field, "a string");
                size_t size = 0;
                const char* text = lua_tolstring(L_, -1, &size);
                out.assign(text, size);
                break;
            }
            case Kind::Double: {
                if (lua_type(L_, -1) != LUA_TNUMBER) Refuse(type, field, "a number");
                double value = lua_tonumber(L_, -1);
                std::uint64_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                AppendSprotoLittleEndian(out, bits, 8);
                break;
            }
            case Kind::Struct:
                if (!lua_istable(L_, -1)) Refuse(type, field, "a table");
                out = Struct(schema_.At(field.structType), lua_gettop(L_), depth + 1);
                break;
            // Integers and booleans do not come here; Field and Array handle them themselves.
            default:
                break;
        }
        return out;
    }

    // Length and items are read without metamethods. A nil hole within the counted length fails
    // the type check of its kind, so it is refused rather than skipped.
    std::string Array(const SprotoType& type, const SprotoField& field, int depth) {
        if (!lua_istable(L_, -1)) Refuse(type, field, "an array");
        const auto count = static_cast<lua_Integer>(lua_rawlen(L_, -1));
        std::string out;
        if (field.kind == Kind::Integer) {
            std::vector<lua_Integer> values;
            // All integers of an array share one width, announced by the first byte, so the values
            // are gathered before anything is written. {1, 2} becomes 04, 01 00 00 00, 02 00 00
            // 00; one value outside 32 bits makes every item 8 bytes wide.
            bool wide = false;
            for (lua_Integer i = 1; i <= count; ++i) {
                lua_rawgeti(L_, -1, i);
                values.push_back(Integer(type, field));
                wide = wide || !SprotoFitsInt32(values.back());
                lua_pop(L_, 1);
            }
            // An empty array has no width byte, and the decoder relies on that.
            if (values.empty()) return out;
            out.push_back(wide ? 8 : 4);
            for (lua_Integer v : values) {
                AppendSprotoLittleEndian(out, static_cast<std::uint64_t>(v), wide ? 8 : 4);
            }
            return out;
        }
        for (lua_Integer i = 1; i <= count; ++i) {
            lua_rawgeti(L_, -1, i);
            if (field.kind == Kind::Boolean) {
                if (!lua_isboolean(L_, -1)) Refuse(type, field, "a boolean");
                out.push_back(lua_toboolean(L_, -1) ? 1 : 0);
            } else if (field.kind == Kind::Double) {
                // Doubles have a fixed size and need no length of their own, unlike strings and
                // structs.
                out += Element(type, field, depth);
            } else {
                AppendSprotoBlock(out, Element(type, field, depth));
            }
            lua_pop(L_, 1);
        }
        return out;
    }

    lua_State* L_;
    const SprotoSchema& schema_;
};

// Reverses the encoder over a view of the bytes. Struct walks the header and the data blocks side
// by side, Block and Array push one Lua value for a block, and Struct stores it in its table.
// Bytes that do not fit the type end in a Lua error through Malformed.
class SprotoDecoder {
  public:
    SprotoDecoder(lua_State* L, const SprotoSchema& schema) : L_(L), schema_(schema) {}

    // Pushes the table of `type` read from the front of `bytes`; returns the bytes it used.
    size_t Struct(const SprotoType& type, std::string_view bytes, int depth) {
        if (depth > kSprotoMaxDepth) Malformed(type);
        luaL_checkstack(L_, 4, "sproto.core: nesting");
        size_t count = Read(type, bytes, 0, 2);
        size_t pos = 2 + 2 * count;
        // Checked before the table is made, so its size hint is backed by header values that are
        // really there.
        if (bytes.size() < pos) Malformed(type);
        lua_createtable(L_, 0, static_cast<int>(count));
        // The tag the next field value belongs to. It cannot overflow: at most 65535 header values
        // each add at most 32768.
        int tag = 0;
        for (size_t i = 0; i < count; ++i) {
            size_t value = Read(type, bytes, 2 + 2 * i, 2);
            if (value % 2 == 1) {
                tag += static_cast<int>((value + 1) / 2);
                continue;
            }
            const SprotoField* field = type.FieldByTag(tag++);
            if (value == 0) {
                size_t length = Read(type, bytes, pos, 4);
                // Read has shown that the 4 length bytes exist, so the subtraction cannot wrap.
                if (bytes.size() - pos - 4 < length) Malformed(type);
                std::string_view block = bytes.substr(pos + 4, length);
                // Moved on before the test for an unknown field, or the next field would read this
                // block as its own.
                pos += 4 + length;
                if (field == nullptr) continue;  // a field of a newer schema
                Block(type, *field, block, depth);
            } else {
                if (field == nullptr) continue;
                // Only single integers and booleans have an inline form.
                if (field->array ||
                    (field->kind != Kind::Integer && field->kind != Kind::Boolean)) {
                    Malformed(type);
                }
                lua_Integer n = static_cast<lua_Integer>(value / 2 - 1);
                if (field->kind == Kind::Boolean) {
                    lua_pushboolean(L_, n != 0);
                } else {
                    lua_pushinteger(L_, n);
                }
            }
            // Needs exactly one value above the table; the paths that push none have left by
            // `continue`.
            lua_setfield(L_, -2, field->name.c_str());
        }
        return pos;
    }

  private:
    [[noreturn]] void Malformed(const SprotoType& type) {
        luaL_error(L_, "malformed bytes for type '%s'", type.name.c_str());
        std::abort();
    }

    size_t Read(const SprotoType& type, std::string_view bytes, size_t pos, int width) {
        // The first test keeps the subtraction from wrapping.
        if (pos > bytes.size() || bytes.size() - pos < static_cast<size_t>(width)) Malformed(type);
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // char may be signed, and a byte such as 0x80 would then spread its sign over the
            // higher bytes.
            value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[pos + i]))
                     << (8 * i);
        }
        return static_cast<size_t>(value);
    }

    lua_Integer Signed(const SprotoType& type, std::string_view bytes, size_t pos, int width) {
        std::uint64_t raw = Read(type, bytes, pos, width);
        // Restores the sign from 32 bits: ff ff ff ff is read as 4294967295 and becomes -1.
        if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        return static_cast<lua_Integer>(raw);
    }

    void Double(const SprotoType& type, std::string_view bytes, size_t pos) {
        std::uint64_t bits = Read(type, bytes, pos, 8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        lua_pushnumber(L_, value);
    }

    // Pushes the value of a field whose bytes are in a data block.
    void Block(const SprotoType& type, const SprotoField& field, std::string_view block,
               int depth) {
        if (field.array) {
            Array(type, field, block, depth);
            return;
        }
        switch (field.kind) {
            case Kind::Integer:
                if (block.size() != 4 && block.size() != 8) Malformed(type);
                lua_pushinteger(L_, Signed(type, block, 0, static_cast<int>(block.size())));
                break;
            case Kind::Double:
                if (block.size() != 8) Malformed(type);
                Double(type, block, 0);
                break;
            case Kind::String:
                lua_pushlstring(L_, block.data(), block.size());
                break;
            case Kind::Struct:
                // The returned size is not needed, as the block's length has already moved the
                // outer position.
                Struct(schema_.At(field.structType), block, depth + 1);
                break;
            case Kind::Boolean:
                Malformed(type);
        }
    }

    void Array(const SprotoType& type, const SprotoField& field, std::string_view block,
               int depth) {
        lua_newtable(L_);
        lua_Integer n = 0;
        if (field.kind == Kind::Integer || field.kind == Kind::Double ||
            field.kind == Kind::Boolean) {
            size_t width = field.kind == Kind::Boolean ? 1 : 8;
            size_t pos = 0;
            if (field.kind == Kind::Integer && !block.empty()) {
                width = static_cast<std::uint8_t>(block[0]);
                pos = 1;
                // Must come before the modulo below, which a width of 0 would make a division by
                // zero.
                if (width != 4 && width != 8) Malformed(type);
            }
            // With whole items only, the reads in the loop stay inside the block: 9 bytes of width
            // 4 leave 8 after the width byte, two integers.
            if ((block.size() - pos) % width != 0) Malformed(type);
            for (; pos < block.size(); pos += width) {
                if (field.kind == Kind::Integer) {
                    lua_pushinteger(L_, Signed(type, block, pos, static_cast<int>(width)));
                } else if (field.kind == Kind::Double) {
                    Double(type, block, pos);
                } else {
                    lua_pushboolean(L_, block[pos] != 0);
                }
                lua_rawseti(L_, -2, ++n);
            }
            return;
        }
        for (size_t pos = 0; pos < block.size();) {
            size_t length = Read(type, block, pos, 4);
            if (block.size() - pos - 4 < length) Malformed(type);
            std::string_view element = block.substr(pos + 4, length);
            pos += 4 + length;
            if (field.kind == Kind::String) {
                lua_pushlstring(L_, element.data(), element.size());
            } else {
                Struct(schema_.At(field.structType), element, depth + 1);
            }
            lua_rawseti(L_, -2, ++n);
        }
    }

    lua_State* L_;
    const SprotoSchema& schema_;
};

// The view points into the Lua string, so it is good only while that value stays on the stack.
std::string_view SprotoBytes(lua_State* L, int index) {
    size_t size = 0;
    const char* data = luaL_checklstring(L, index, &size);
    return {data, size};
}

int SprotoNewProto(lua_State* L) {
    // Carries the message out of the handler, as error.what() does not outlive the exception and
    // luaL_error does not return.
    std::string refusal;
    try {
        auto schema = std::make_shared<const SprotoSchema>(SprotoSchema::Parse(SprotoBytes(L, 1)));
        NewSprotoHandle(L, kSchemaMetatable, SchemaHandle{std::move(schema)});
        return 1;
    } catch (const std::invalid_argument& error) {
        refusal = error.what();
    }
    return luaL_error(L, "%s", refusal.c_str());
}

int SprotoQueryType(lua_State* L) {
    auto& proto = *static_cast<SchemaHandle*>(luaL_checkudata(L, 1, kSchemaMetatable));
    const char* name = luaL_checkstring(L, 2);
    const SprotoType* type = proto.schema->Find(name);
    if (type == nullptr) return luaL_error(L, "unknown type '%s'", name);
    // Shares the schema, so the script may drop its schema handle and keep the type.
    NewSprotoHandle(L, kTypeMetatable, TypeHandle{proto.schema, type});
    return 1;
}

int SprotoEncode(lua_State* L) {
    auto& handle = *static_cast<TypeHandle*>(luaL_checkudata(L, 1, kTypeMetatable));
    luaL_checktype(L, 2, LUA_TTABLE);
    std::string bytes = SprotoEncoder(L, *handle.schema).Struct(*handle.type, 2, 0);
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int SprotoDecode(lua_State* L) {
    auto& handle = *static_cast<TypeHandle*>(luaL_checkudata(L, 1, kTypeMetatable));
    // Struct leaves the table on the stack and the count goes above it. The count shows where the
    // struct ends when more bytes follow, such as the zero padding of unpacked data.
    size_t used = SprotoDecoder(L, *handle.schema).Struct(*handle.type, SprotoBytes(L, 2), 0);
    lua_pushinteger(L, static_cast<lua_Integer>(used));
    return 2;
}

int SprotoPackBytes(lua_State* L) {
    std::string packed = SprotoPack(SprotoBytes(L, 1));
    lua_pushlstring(L, packed.data(), packed.size());
    return 1;
}

int SprotoUnpackBytes(lua_State* L) {
    std::optional<std::string> bytes = SprotoUnpack(SprotoBytes(L, 1));
    if (!bytes) return luaL_error(L, "malformed packed bytes: cut short");
    lua_pushlstring(L, bytes->data(), bytes->size());
    return 1;
}

}  // namespace

int OpenSprotoCore(lua_State* L) {
    // luaL_newlib sizes the table with sizeof, so this must stay an array and not become a
    // pointer.
    const luaL_Reg functions[] = {
        {"newproto", SprotoNewProto}, {"querytype", SprotoQueryType}, {"encode", SprotoEncode},
        {"decode", SprotoDecode},     {"pack", SprotoPackBytes},      {"unpack", SprotoUnpackBytes},
        {nullptr, nullptr},
    };
    luaL_newlib(L, functions);
    return 1;
}

}  // namespace zindle::lua
