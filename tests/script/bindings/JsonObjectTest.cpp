// JsonObject through the real host: parsing, reading and writing members and elements, views
// into one document, text, and the refusals.

#include "script/bindings/BindingFixture.h"

namespace tovrin::test {
namespace {

// Scripts parse, build and edit JSON documents, and the tests compare single reads, error texts
// and the whole document written back with ToText. Documents live in script globals such as doc,
// so a later Eval works on what an earlier one left. The rule running through the tests is that
// Get hands out a view, whose writes land in the document it came from, while Set and Add store a
// copy of the object they are given.
class JsonObjectTest : public BindingFixture {};

TEST_F(JsonObjectTest, ParsedMembersReadAsScriptValuesAndViewsWriteIntoTheWhole) {
    Eval(R"(doc = JsonObject.Parse('{"b":1,"a":[true,null,2.5,"x"],"o":{"k":"v"},"big":1e300}'))");
    // Elements count from 0. A JSON null, an index past the end and a missing member read as nil,
    // so Has is what tells whether a member exists. The two counts share one number: 4 members
    // times 10 plus 4 elements is 44. The expected value is an int64, as Count gives an integer.
    const std::pair<const char*, zindle::lua::ScriptValue> reads[] = {
        {"math.type(doc:Get('b'))", zindle::lua::ScriptValue("integer")},
        {"doc:Get('a'):Get(0)", zindle::lua::ScriptValue(true)},
        {"doc:Get('a'):Get(1) == nil and doc:Get('a'):Get(9) == nil",
         zindle::lua::ScriptValue(true)},
        {"doc:Get('a'):Get(2)", zindle::lua::ScriptValue(2.5)},
        {"doc:Get('o'):Get('k')", zindle::lua::ScriptValue("v")},
        {"doc:Get('missing') == nil and doc:Has('o') and not doc:Has('k')",
         zindle::lua::ScriptValue(true)},
        {"doc.Count * 10 + doc:Get('a').Count", zindle::lua::ScriptValue(std::int64_t{44})},
        {"doc:Get('a').IsArray and not doc.IsArray", zindle::lua::ScriptValue(true)},
        {"table.concat(doc:Keys(), ',')", zindle::lua::ScriptValue("b,a,o,big")},
    };
    for (const auto& [code, expected] : reads) {
        EXPECT_EQ(Eval(std::string("return ") + code), expected) << code;
    }
    // The writes go through o and the array from doc:Get, yet the text of doc shows them. A new
    // member such as n goes after those already there.
    Eval("local o = doc:Get('o') o:Set('n', 7) doc:Get('a'):Set(1, 'filled') doc:Remove('big')");
    EXPECT_EQ(Eval("return doc:ToText()").AsString(),
              R"({"b":1,"a":[true,"filled",2.5,"x"],"o":{"k":"v","n":7}})");
}

TEST_F(JsonObjectTest, BuiltDocumentsKeepTheirOrderAndCopyTheObjectsWrittenIntoThem) {
    // Set at an index equal to the count appends, so list grows from [1] to [1,2] and then
    // [1,2,{}]. Removing element 0 from the copy in doc leaves [2,{}]. Setting z to nil writes
    // null and keeps its first place instead of removing it.
    Eval(R"(doc = JsonObject()
            doc:Set('z', 'last') doc:Set('a', false)
            list = JsonObject.NewArray() list:Add(1) list:Set(1, 2) list:Add(JsonObject())
            doc:Set('list', list)
            list:Add('after')  -- doc holds its own copy
            doc:Get('list'):Remove(0)
            doc:Set('z', nil))");
    EXPECT_EQ(Eval("return doc:ToText()").AsString(), R"({"z":null,"a":false,"list":[2,{}]})");
    EXPECT_EQ(Eval("return doc:ToText(1)").AsString(),
              "{\n \"z\": null,\n \"a\": false,\n \"list\": [\n  2,\n  {}\n ]\n}");
    // The script's own list still has 1, 2, the empty object and 'after', untouched by the removal
    // in doc.
    EXPECT_EQ(Eval("return list.Count").AsInteger(), 4);
}

TEST_F(JsonObjectTest, MalformedTextAndWrongWritesAreRefusedAndChangeNothing) {
    const std::pair<const char*, const char*> parses[] = {
        {"{\"a\":", "the text is not JSON"},
        {"3", "the text is not a JSON object or array"},
        {"", "the text is not JSON"},
    };
    for (const auto& [text, message] : parses) {
        // Handing the text over as a global spares it from being quoted inside Lua source.
        scripts.SetGlobal("text", zindle::lua::ScriptValue(text));
        // Parse reports bad text by returning nil and a message; it does not raise an error as the
        // refused writes below do.
        EXPECT_EQ(Eval("local doc, e = JsonObject.Parse(text) return doc == nil and e").AsString(),
                  message)
            << text;
    }
    // 501 nested arrays are one more than the bound allows.
    EXPECT_EQ(Eval("local doc, e = JsonObject.Parse(string.rep('[', 501) .. string.rep(']', 501)) "
                   "return e")
                  .AsString(),
              "the text nests arrays and objects deeper than 500 levels");

    Eval(R"(doc = JsonObject.Parse('{"a":[1],"o":{}}') arr = doc:Get('a') o = doc:Get('o'))");
    // With one element in arr, index 1 would append, but index 2 would leave a gap and is refused.
    const std::pair<const char*, const char*> writes[] = {
        {"arr:Set('k', 1)", "a JSON array has no named members"},
        {"o:Set(0, 1)", "a JSON object has no numbered elements"},
        {"arr:Set(2, 1)", "index 2 is past the end of 1 elements"},
        {"o:Set('n', 0/0)", "JSON holds no infinite or NaN numbers"},
        {"o:Set('t', {})", "not table"},
    };
    for (const auto& [code, message] : writes) {
        EXPECT_NE(ErrorOf(code).find(message), std::string::npos) << code << ": " << ErrorOf(code);
    }
    EXPECT_EQ(Eval("return doc:ToText()").AsString(), R"({"a":[1],"o":{}})");

    Eval("doc:Remove('o')");
    // The view o outlives its member, so a write through it has to fail rather than bring the
    // member back.
    EXPECT_NE(ErrorOf("o:Set('n', 1)").find("the JSON member /o this object stood for is gone"),
              std::string::npos);
    // Nesting built by writes stops at the same bound as parsing.
    EXPECT_NE(ErrorOf("local top = JsonObject.NewArray() local node = top "
                      "for i = 1, 600 do node:Add(JsonObject.NewArray()) node = node:Get(0) end")
                  .find("deeper than 500 levels"),
              std::string::npos);
}

}  // namespace
}  // namespace tovrin::test
