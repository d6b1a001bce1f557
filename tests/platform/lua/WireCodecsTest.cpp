// The wire codec modules through the real host: round trips, refusals, and bytes against
// encodings worked out by hand.

#include <gtest/gtest.h>

#include <string>

#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"

namespace zindle::lua {
namespace {

// A descriptor set written field by field, so the test needs no schema compiler:
//   package game;  enum Kind { FIGHTER = 0; BOMBER = 1; }
//   message Test1 { optional int32 a = 1; }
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
    local test1 = str(4, str(1, 'Test1') .. field('a', 1, 5))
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

class WireCodecsTest : public ::testing::Test {
  protected:
    WireCodecsTest() { host.DoString(kDescriptorPrelude); }

    std::string Text(const std::string& code) {
        auto results = host.DoString(code);
        EXPECT_EQ(results.size(), 1u) << code;
        return results.empty() ? "" : results[0].AsString();
    }

    ScriptHost host;
};

TEST_F(WireCodecsTest, PbWritesTheKnownEncodingAndReadsItBack) {
    EXPECT_EQ(Text("local pb = require 'pb'\n"
                   "assert(pb.load(descriptorSet))\n"
                   "local bytes = pb.encode('game.Test1', {a = 150})\n"
                   "return hexOf(bytes) .. ' ' .. pb.decode('.game.Test1', bytes).a"),
              "089601 150");
}

TEST_F(WireCodecsTest, PbRoundTripsEveryKindOfField) {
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
    EXPECT_EQ(results[3].AsString(), "BOMBER");
    EXPECT_EQ(results[4].AsInteger(), -5);
    EXPECT_EQ(results[5].AsString(), std::string("a\0b", 3));
    EXPECT_EQ(results[6].AsInteger(), -1);  // all 64 bits set, as the integer Lua has for them
    EXPECT_TRUE(results[7].AsBool());
    EXPECT_EQ(results[8].AsNumber(), 2.5);
    EXPECT_EQ(results[9].AsInteger(), 21);
    EXPECT_EQ(results[10].AsInteger(), 2);
    EXPECT_EQ(results[11].AsString(), "BOMBER");
    EXPECT_TRUE(results[12].IsNil());  // absent fields stay absent
}

TEST_F(WireCodecsTest, PbRefusesWhatItCannotMeanWithAnErrorNamingIt) {
    struct Case {
        const char* code;
        const char* expected;
    };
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
        {"(function() pb.clear(); return errorOf(pb.encode, 'game.Test1', {}) end)()",
         "unknown message type 'game.Test1'"},
    };
    for (const auto& c : cases) {
        std::string got =
            Text(std::string("local pb = require 'pb'\nassert(pb.load(descriptorSet))\n"
                             "return ") +
                 c.code);
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.code << " -> " << got;
    }
}

}  // namespace
}  // namespace zindle::lua
