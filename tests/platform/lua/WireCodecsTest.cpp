// The wire codec modules through the real host: round trips, refusals, and bytes against
// encodings worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"

namespace zindle::lua {
namespace {

// A descriptor set written field by field, so the test needs no schema compiler:
//   package game;  enum Kind { FIGHTER = 0; BOMBER = 1; }
//   message Test1 { optional int32 a = 1; optional Test1 next = 2; }
//   message Unit { optional string name = 1; optional int64 hp = 2; repeated int32 tags = 3;
//     optional Kind kind = 4; optional Test1 inner = 5; optional bytes blob = 6;
//     optional uint64 big = 7; optional bool alive = 8; optional double speed = 9;
//     map<string, int32> scores = 10; repeated Test1 parts = 11; }
constexpr const char* kDescriptorPrelude = R"(
    local function varint(n)
        local out = {}
        repeat
            local b = n & 0x7f
            n = n >> 7
            if n ~= 0 then b = b | 0x80 end
            out[#out + 1] = string.char(b)
        until n == 0
        return table.concat(out)
    end
    local function num(f, n) return varint(f << 3) .. varint(n) end
    local function str(f, s) return varint((f << 3) | 2) .. varint(#s) .. s end
    local function field(name, number, type, label, typeName)
        return str(2, str(1, name) .. num(3, number) .. num(4, label or 1) .. num(5, type) ..
                      (typeName and str(6, typeName) or ''))
    end
    local kind = str(5, str(1, 'Kind') .. str(2, str(1, 'FIGHTER') .. num(2, 0)) ..
                        str(2, str(1, 'BOMBER') .. num(2, 1)))
    local test1 = str(4, str(1, 'Test1') .. field('a', 1, 5) .. field('next', 2, 11, 1, '.game.Test1'))
    local scoresEntry = str(3, str(1, 'ScoresEntry') .. field('key', 1, 9) ..
                               field('value', 2, 5) .. str(7, num(7, 1)))
    local unit = str(4, str(1, 'Unit') .. field('name', 1, 9) .. field('hp', 2, 3) ..
        field('tags', 3, 5, 3) .. field('kind', 4, 14, 1, '.game.Kind') ..
        field('inner', 5, 11, 1, '.game.Test1') .. field('blob', 6, 12) ..
        field('big', 7, 4) .. field('alive', 8, 8) .. field('speed', 9, 1) ..
        field('scores', 10, 11, 3, '.game.Unit.ScoresEntry') ..
        field('parts', 11, 11, 3, '.game.Test1') .. scoresEntry)
    descriptorSet = str(1, str(1, 'game.proto') .. str(2, 'game') .. kind .. test1 .. unit)
    local function hex(s) return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end
    function hexOf(s) return hex(s) end
    function errorOf(f, ...)
        local ok, err = pcall(f, ...)
        return ok and 'no error' or tostring(err)
    end
)";

// The prelude leaves three globals for the tests: descriptorSet, hexOf and errorOf. Its helpers
// write protobuf by hand: num is a key and a varint, str a key, a length and the bytes. field('a',
// 1, 5), for example, gives 12 09 0a 01 61 18 01 20 01 28 05: a block of 9 bytes holding the name
// a, number 1, label 1 and type 5.
class WireCodecsTest : public ::testing::Test {
  protected:
    // This defines the descriptor bytes but loads them into no codec; each test that needs the
    // types loads or registers them itself.
    WireCodecsTest() { host.DoString(kDescriptorPrelude); }

    // A function with a return value can't use ASSERT, so a wrong number of results is reported
    // and an empty list still gives a string instead of being indexed.
    std::string Text(const std::string& code) {
        auto results = host.DoString(code);
        EXPECT_EQ(results.size(), 1u) << code;
        return results.empty() ? "" : results[0].AsString();
    }

    ScriptHost host;
};

TEST_F(WireCodecsTest, PbWritesTheKnownEncodingAndReadsItBack) {
    // Field 1 as a varint has the key 08. 150 is split into groups of seven bits, lowest first:
    // 0x16 with the continue bit is 96, and 150 >> 7 leaves 01. Type names are accepted with and
    // without the leading dot.
    EXPECT_EQ(Text("local pb = require 'pb'\n"
                   "assert(pb.load(descriptorSet))\n"
                   "local bytes = pb.encode('game.Test1', {a = 150})\n"
                   "return hexOf(bytes) .. ' ' .. pb.decode('.game.Test1', bytes).a"),
              "089601 150");
}

TEST_F(WireCodecsTest, PbRoundTripsEveryKindOfField) {
    // Enums may be given as a number or a name. scores comes back as x + 10 * y, so 1 and 2 give
    // 21 and swapped values would give 12.
    auto results = host.DoString(R"(
        local pb = require 'pb'
        assert(pb.load(descriptorSet))
        local unit = {name = 'boss', hp = math.maxinteger, tags = {3, -1, 7}, kind = 1,
                      inner = {a = -5}, blob = 'a\0b', big = -1, alive = true, speed = 2.5,
                      scores = {x = 1, y = 2}, parts = {{a = 1}, {a = 2}}}
        local back = pb.decode('game.Unit', pb.encode('game.Unit', unit))
        local byName = pb.decode('game.Unit', pb.encode('game.Unit', {kind = 'BOMBER'}))
        return back.name, back.hp, table.concat(back.tags, ','), back.kind, back.inner.a,
               back.blob, back.big, back.alive, back.speed, back.scores.x + 10 * back.scores.y,
               back.parts[2].a, byName.kind, byName.name
    )");
    ASSERT_EQ(results.size(), 13u);
    EXPECT_EQ(results[0].AsString(), "boss");
    EXPECT_EQ(results[1].AsInteger(), INT64_MAX);
    EXPECT_EQ(results[2].AsString(), "3,-1,7");
    // Sent as the number 1, it comes back as the name: decoding gives enum names.
    EXPECT_EQ(results[3].AsString(), "BOMBER");
    EXPECT_EQ(results[4].AsInteger(), -5);
    // The explicit length keeps the bytes after the NUL, where a plain literal would end.
    EXPECT_EQ(results[5].AsString(), std::string("a\0b", 3));
    EXPECT_EQ(results[6].AsInteger(), -1);  // all 64 bits set, as the integer Lua has for them
    EXPECT_TRUE(results[7].AsBool());
    EXPECT_EQ(results[8].AsNumber(), 2.5);
    EXPECT_EQ(results[9].AsInteger(), 21);
    EXPECT_EQ(results[10].AsInteger(), 2);
    EXPECT_EQ(results[11].AsString(), "BOMBER");
    // That message was encoded with kind alone, so its name is nil and not an empty string.
    EXPECT_TRUE(results[12].IsNil());  // absent fields stay absent
}

TEST_F(WireCodecsTest, PbRefusesWhatItCannotMeanWithAnErrorNamingIt) {
    struct Case {
        const char* code;
        const char* expected;
    };
    // The doubled backslashes leave the escapes to Lua, which takes exactly two hex digits after
    // \x, so 'ab' stays two letters. '\x10' is the key of hp with no value after it; '\x0a\x09ab'
    // announces 9 bytes for name and holds 2. A fault in a nested message is named by the type
    // that declares the field: game.Test1.a, not game.Unit.inner.a. A bad descriptor set is
    // returned as a second result rather than raised, hence the select.
    const Case cases[] = {
        {"errorOf(pb.encode, 'game.Nope', {})", "unknown message type 'game.Nope'"},
        {"errorOf(pb.decode, 'game.Nope', '')", "unknown message type 'game.Nope'"},
        {"errorOf(pb.encode, 'game.Unit', {name = 5})", "field 'game.Unit.name' expects a string"},
        {"errorOf(pb.encode, 'game.Unit', {hp = 1.5})", "field 'game.Unit.hp' expects an integer"},
        {"errorOf(pb.encode, 'game.Unit', {tags = 3})", "field 'game.Unit.tags' expects an array"},
        {"errorOf(pb.encode, 'game.Unit', {kind = 'TANK'})",
         "field 'game.Unit.kind' expects a value of its enum"},
        {"errorOf(pb.encode, 'game.Unit', {inner = {a = 'x'}})",
         "field 'game.Test1.a' expects an integer"},
        {"errorOf(pb.decode, 'game.Unit', '\\x10')", "malformed bytes for message 'game.Unit'"},
        {"errorOf(pb.decode, 'game.Unit', '\\x0a\\x09ab')",
         "malformed bytes for message 'game.Unit'"},
        {"select(2, pb.load('\\x0a\\x05ab'))", "malformed descriptor set"},
        // a table that holds itself, through a type that holds itself
        {"(function() local t = {}; t.next = t; return errorOf(pb.encode, 'game.Test1', t) end)()",
         "message 'game.Test1' nests too deeply"},
        {"(function() pb.clear(); return errorOf(pb.encode, 'game.Test1', {}) end)()",
         "unknown message type 'game.Test1'"},
    };
    for (const auto& c : cases) {
        // The descriptor set is loaded again for each case, so no case depends on what an earlier
        // one left in the codec.
        std::string got =
            Text(std::string("local pb = require 'pb'\nassert(pb.load(descriptorSet))\n"
                             "return ") +
                 c.code);
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.code << " -> " << got;
    }
}

// Leaves sproto, schema, person and book as globals for the code appended to it. Phone is used
// before it is declared, inside Person, so type names must be resolved after the whole schema has
// been read. Book has no tag 2, which makes a gap between owner and note.
constexpr const char* kSprotoSchema = R"(
    sproto = require 'sproto.core'
    schema = sproto.newproto [[
        # a comment
        .Person {
            name 0 : string
            id 1 : integer
            email 2 : string
            phones 3 : *Phone
            .Phone { number 0 : string  kind 1 : integer }
            scores 4 : *integer
            alive 5 : boolean
            ratio 6 : double
            flags 7 : *boolean
            tags 8 : *string
        }
        .Book { people 0 : *Person  owner 1 : Person  note 3 : binary }
    ]]
    person = sproto.querytype(schema, 'Person')
    book = sproto.querytype(schema, 'Book')
)";

// A message begins with a 16-bit count of header words, then the words, then the data blocks, all
// little-endian. An even word above zero is an inline value, (value + 1) * 2; zero sends the
// reader to the next block; an odd word skips tags, (n - 1) * 2 + 1 for n of them, so 4 tags give
// 7. Skips count as words too: the last case has three fields but begins with 5.
TEST_F(WireCodecsTest, SprotoEncodesToTheDocumentedBytes) {
    struct Case {
        const char* table;
        const char* hex;
    };
    // In the last case the scores block is 9 bytes long: one byte for the width 4, then two
    // integers of 4 bytes. The flags block is 2 bytes, one for each boolean.
    const Case cases[] = {
        // two fields, the second inline: (10000 + 1) * 2 = 0x4e22; then the name's data block
        {"{name = 'Alice', id = 10000}", "02000000224e05000000416c696365"},
        // tag 0 absent: one skip (1), id 1 inline (4), email in a block
        {"{id = 1, email = 'x'}", "03000100040000000100000078"},
        // integers past the inline range: 4 bytes, or 8 when beyond 32 bits; negative too
        {"{id = -1}", "02000100000004000000ffffffff"},
        {"{id = 1 << 40}", "020001000000080000000000000000010000"},
        // skip 4 tags (7), an integer array with its element width, a boolean inline (4),
        // skip 1 (1), a boolean array of one byte each
        {"{scores = {1, 2}, alive = true, flags = {true, false}}",
         "05000700000004000100000009000000040100000002000000020000000100"},
    };
    // The schema is parsed afresh for each case, since the prelude is part of the code that runs.
    for (const auto& c : cases) {
        EXPECT_EQ(Text(std::string(kSprotoSchema) + "return hexOf(sproto.encode(person, " +
                       c.table + "))"),
                  c.hex)
            << c.table;
    }
}

TEST_F(WireCodecsTest, SprotoRoundTripsNestedArraysAndUnpackedPadding) {
    // Packing works in groups of eight bytes, so unpack may return zeros past the end of the
    // message. decode also returns how many bytes it used, and that has to equal the length before
    // packing. 70000 is too large for an inline word, and 1 << 40 in scores makes the array use
    // 8-byte elements, for the -3 as well.
    auto results = host.DoString(std::string(kSprotoSchema) + R"(
        local value = {people = {{name = 'a', phones = {{number = '1', kind = 2}, {number = '2'}}},
                                 {name = 'b', scores = {-3, 1 << 40}, ratio = 0.25,
                                  tags = {'x', '', 'y\0z'}}},
                       owner = {id = 70000, alive = false}, note = '\0\1\2'}
        local bytes = sproto.encode(book, value)
        local back, used = sproto.decode(book, sproto.unpack(sproto.pack(bytes)))
        local p1, p2 = back.people[1], back.people[2]
        return used == #bytes, #back.people, p1.name, p1.phones[1].kind, p1.phones[2].number,
               p1.phones[2].kind, p2.scores[1], p2.scores[2], p2.ratio, table.concat(p2.tags, '|'),
               back.owner.id, back.owner.alive, back.note, p1.id
    )");
    ASSERT_EQ(results.size(), 14u);
    EXPECT_TRUE(results[0].AsBool());
    EXPECT_EQ(results[1].AsInteger(), 2);
    EXPECT_EQ(results[2].AsString(), "a");
    EXPECT_EQ(results[3].AsInteger(), 2);
    EXPECT_EQ(results[4].AsString(), "2");
    // The second phone was given no kind, and decoding leaves it nil instead of filling in a zero.
    EXPECT_TRUE(results[5].IsNil());
    EXPECT_EQ(results[6].AsInteger(), -3);
    EXPECT_EQ(results[7].AsInteger(), std::int64_t{1} << 40);
    EXPECT_EQ(results[8].AsNumber(), 0.25);
    // The empty tag in the middle survives, which shows as two bars in a row; the length of 6
    // counts the NUL.
    EXPECT_EQ(results[9].AsString(), std::string("x||y\0z", 6));
    EXPECT_EQ(results[10].AsInteger(), 70000);
    EXPECT_FALSE(results[11].AsBool());
    EXPECT_EQ(results[12].AsString(), std::string("\0\1\2", 3));
    EXPECT_TRUE(results[13].IsNil());
}

// Each group of eight bytes becomes a mask and its non-zero bytes, with the lowest bit standing
// for the first byte. Bytes 0, 4 and 6 set bits 1, 16 and 64, which is 0x51. A group without zeros
// is written as ff, the number of groups in the run less one, and the raw bytes.
TEST_F(WireCodecsTest, SprotoPackingMatchesWorkedExamples) {
    struct Case {
        const char* input;  // Lua expression
        const char* packed;
        const char* unpacked;
    };
    // The inputs use Lua's decimal escapes, so \25 is 0x19 and \170 is 0xaa. In the third case ff
    // 01 covers two groups, and the zero byte in the second is kept raw. The last group has bytes
    // 2 and 6 set, 4 + 64, which is the mask 0x44.
    const Case cases[] = {
        // masks 0x51 (bytes 0, 4, 6) and 0x31 (bytes 0, 4, 5)
        {"'\\8\\0\\0\\0\\3\\0\\2\\0\\25\\0\\0\\0\\170\\1\\0\\0'", "51080302311 9aa01",
         "0800000003000200190000 00aa010000"},
        // a short tail is padded with zeros to a whole group
        {"'abc'", "07616263", "6162630000000000"},
        // a full group starts a raw run; the next group (7 non-zero bytes) joins it, the
        // third (2 non-zero) does not
        {"'ABCDEFGH' .. 'IJKLMN\\0P' .. '\\0\\0Q\\0\\0\\0R\\0'",
         "ff014142434445464748494a4b4c4d4e00504451 52",
         "4142434445464748494a4b4c4d4e00500000510000005200"},
        {"''", "", ""},
    };
    for (const auto& c : cases) {
        // The spaces in the expected hex are there for reading only.
        auto strip = [](std::string s) {
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            return s;
        };
        EXPECT_EQ(Text(std::string(kSprotoSchema) + "return hexOf(sproto.pack(" + c.input + "))"),
                  strip(c.packed))
            << c.input;
        // Unpacking gives whole groups, so the result is compared with the input padded by zeros:
        // 'abc' comes back as eight bytes.
        EXPECT_EQ(Text(std::string(kSprotoSchema) + "return hexOf(sproto.unpack(sproto.pack(" +
                       c.input + ")))"),
                  strip(c.unpacked))
            << c.input;
    }
}

TEST_F(WireCodecsTest, SprotoRefusesFaultySchemasDataAndBytes) {
    // The byte strings each break one rule. '\2\0\0' announces two header words and has one byte
    // left. '\1\0\0\0\9\0\0\0ab' announces a name of 9 bytes and holds 2. '\1\0\4\0' gives the
    // string field name an inline number. For unpack, '\255\0abc' starts a raw run of one group
    // with 3 of its 8 bytes, and '\3a' has a mask for two bytes and only one after it.
    const std::pair<const char*, const char*> cases[] = {
        {"errorOf(sproto.newproto, '.A { x 0 : integer  y 0 : string }')",
         "line 1: tag 0 used twice"},
        {"errorOf(sproto.newproto, '.A {\\n x 0 : Nope }')",
         "field 'A.x' names unknown type 'Nope'"},
        {"errorOf(sproto.newproto, '.A { x : integer }')", "needs a tag"},
        {"errorOf(sproto.newproto, '.A { x 0 : integer ')", "expected a field name at the end"},
        {"errorOf(sproto.querytype, schema, 'Nobody')", "unknown type 'Nobody'"},
        {"errorOf(sproto.encode, person, {id = 'one'})", "field 'Person.id' expects an integer"},
        {"errorOf(sproto.encode, person, {phones = {{number = 5}}})",
         "field 'Person.Phone.number' expects a string"},
        {"errorOf(sproto.encode, person, {scores = 5})", "field 'Person.scores' expects an array"},
        {"errorOf(sproto.decode, person, '\\2\\0\\0')", "malformed bytes for type 'Person'"},
        {"errorOf(sproto.decode, person, '\\1\\0\\0\\0\\9\\0\\0\\0ab')",
         "malformed bytes for type 'Person'"},
        {"errorOf(sproto.decode, person, '\\1\\0\\4\\0')", "malformed bytes for type 'Person'"},
        // a table that holds itself, through a type that holds itself
        {"errorOf(sproto.encode, sproto.querytype(sproto.newproto('.N { next 0 : N }'), 'N'), "
         "(function() local t = {}; t.next = t; return t end)())",
         "type 'N' nests too deeply"},
        {"errorOf(sproto.unpack, '\\255\\0abc')", "malformed packed bytes"},
        {"errorOf(sproto.unpack, '\\3a')", "malformed packed bytes"},
    };
    for (const auto& [code, expected] : cases) {
        // The schema prelude runs before every case, so schema and person are there even for cases
        // that parse a faulty schema of their own.
        std::string got = Text(std::string(kSprotoSchema) + "return " + code);
        // Searches for a part of the message, since the error may carry more text around it.
        EXPECT_NE(got.find(expected), std::string::npos) << code << " -> " << got;
    }
}

TEST_F(WireCodecsTest, ProtobufCKeepsEachEnvironmentsTypesApart) {
    // env gets the types and other gets only garbage, which env_register reports as false and a
    // reason instead of raising. before has to be read ahead of env_clear, because the expressions
    // in the return statement are evaluated after it.
    auto results = host.DoString(R"(
        local c = require 'protobuf.c'
        local env, other = c.env_new(), c.env_new()
        local registered = c.env_register(env, descriptorSet)
        local known = hexOf(c.encode(env, 'game.Test1', {a = 150}))
        local back = c.decode(env, '.game.Unit',
                              c.encode(env, 'game.Unit', {name = 'x', tags = {1, 2}, inner = {a = 7}}))
        local refused, reason = c.env_register(other, 'garbage')
        local before = c.env_has(env, 'game.Test1')
        c.env_clear(env)
        return registered, known, back.name .. table.concat(back.tags, ',') .. back.inner.a,
               refused, reason, c.env_has(other, 'game.Unit'), before, c.env_has(env, 'game.Test1'),
               errorOf(c.encode, other, 'game.Unit', {}), errorOf(c.decode, env, 'game.Unit', ''),
               errorOf(c.encode, {}, 'game.Unit', {})
    )");
    ASSERT_EQ(results.size(), 11u);
    EXPECT_TRUE(results[0].AsBool());
    EXPECT_EQ(results[1].AsString(), "089601");
    // Joined from the name x, the tags "1,2" and inner.a, which is 7.
    EXPECT_EQ(results[2].AsString(), "x1,27");
    EXPECT_FALSE(results[3].AsBool());
    EXPECT_EQ(results[4].AsString(), "malformed descriptor set");
    // The types registered in env don't show in other, and the refused bytes added none.
    EXPECT_FALSE(results[5].AsBool());
    EXPECT_TRUE(results[6].AsBool());
    EXPECT_FALSE(results[7].AsBool());
    // The first error comes from an environment that never had the type, the next from one that
    // lost it through env_clear.
    EXPECT_NE(results[8].AsString().find("unknown message type 'game.Unit'"), std::string::npos);
    EXPECT_NE(results[9].AsString().find("unknown message type 'game.Unit'"), std::string::npos);
    // A plain table in place of an environment is refused by an error naming the native type that
    // was expected.
    EXPECT_NE(results[10].AsString().find("DescriptorCodec expected"), std::string::npos)
        << results[10].AsString();
}

}  // namespace
}  // namespace zindle::lua
