/*
 * Generates Lua stub files from a host's bindings and checks their text, how they are written to a
 * folder, and how a reference section is replaced in a document. The first test binds small C++
 * types, looks for the expected annotations and has the Lua loader compile every generated file.
 * The second writes to the same folder twice to see which files are replaced, removed or kept. The
 * third works on strings alone.
 */
#include "platform/lua/ScriptStubs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "platform/lua/ScriptHost.h"
#include "support/TempDir.h"

namespace zindle::lua {
namespace {

// The base and derived types give the generator one case of each kind: inheritance, an optional,
// overloads, a read-only value and a function with several results.
struct StubShape {
    virtual ~StubShape() = default;
    int sides = 3;
};
struct Probe : StubShape {
    int Count() const { return 7; }
    std::optional<std::string> label;
    bool Near(int) const { return true; }
    bool Near(int, double) const { return false; }
    static std::tuple<int, std::string> Pair() { return {1, "one"}; }
};

// Gives an empty text when no file has that name, so the searches that follow fail instead of
// crashing.
std::string StubFileText(const std::vector<StubFile>& files, const std::string& name) {
    for (const StubFile& file : files) {
        if (file.name == name) return file.text;
    }
    return "";
}

/// The error the runtime's loader gives the text; "" when it compiles.
std::string StubLoadError(ScriptHost& host, const std::string& text, const std::string& name) {
    // Passed as a global, so the text needs no quoting inside the Lua code.
    host.SetGlobal("stubText", ScriptValue(text));
    // load only compiles and doesn't run the text. On failure it returns nil and a message, on
    // success no second value, which becomes ''. The '=' makes Lua show the name as it stands in
    // messages.
    auto results =
        host.DoString("local f, e = load(stubText, '=" + name + "'); return e or ''", "Check");
    return results.at(0).AsString();
}

TEST(ScriptStubsTest, WritesTypesAccessOverloadsEnumsAndNestedModulesThatTheLoaderAccepts) {
    ScriptHost host;
    auto module = host.Module("Outer.Inner");
    module.Class<StubShape>("Shape").Property("sides", &StubShape::sides);
    module.Class<Probe>("Probe")
        .Base<StubShape>()
        .Constructor<>()
        .ReadOnly("count", &Probe::Count)
        .Property("label", &Probe::label)
        .Method("Near", static_cast<bool (Probe::*)(int) const>(&Probe::Near))
        .Method("Near", static_cast<bool (Probe::*)(int, double) const>(&Probe::Near))
        .Method("end", [](Probe&) {})
        .StaticMethod("Pair", &Probe::Pair)
        .Constant("Limit", ScriptValue(std::int64_t{4}));
    module.Enum("Mode", {{"Slow", 1}, {"Fast", 2}}).Function("Take", [](const StubShape&) {});
    host.Module("").Function("Shout", [](const std::vector<std::string>&) { return 0.5f; });

    std::vector<StubFile> files = LuaStubFiles(host.Bindings());
    std::string inner = StubFileText(files, "Outer.Inner.lua");
    // The first Near registered gives the signature and the second becomes an @overload line; a
    // constructor is an @overload of the class itself. The method named end is a Lua keyword,
    // which can't follow a dot or colon, so it is assigned through an index.
    const char* expected[] = {
        "Outer = Outer or {}\nOuter.Inner = Outer.Inner or {}\n",
        "---@class Outer.Inner.Probe : Outer.Inner.Shape\n",
        "---@field count integer # read-only\n",
        "---@field label string|nil\n",
        "---@field Limit integer # static, read-only\n",
        "---@overload fun(): Outer.Inner.Probe\nOuter.Inner.Probe = {}\n",
        "---@param arg1 integer\n---@return boolean\n"
        "---@overload fun(arg1: integer, arg2: number): boolean\n"
        "function Outer.Inner.Probe:Near(arg1) end\n",
        "---@return integer\n---@return string\nfunction Outer.Inner.Probe.Pair() end\n",
        "Outer.Inner.Probe[\"end\"] = function(self) end\n",
        "---@enum Outer.Inner.Mode\nOuter.Inner.Mode = {\n    Slow = 1,\n    Fast = 2,\n}\n",
        "---@param arg1 Outer.Inner.Shape\nfunction Outer.Inner.Take(arg1) end\n",
    };
    for (const char* fragment : expected)
        EXPECT_NE(inner.find(fragment), std::string::npos) << fragment;
    // Shout goes to global.lua without a module prefix; its vector of strings reads as string[]
    // and its float as number.
    EXPECT_NE(StubFileText(files, "global.lua")
                  .find("---@param arg1 string[]\n---@return number\nfunction Shout(arg1) end\n"),
              std::string::npos);
    // Matching fragments could still sit in a file with a syntax error, so each file is compiled
    // as a whole.
    for (const StubFile& file : files) {
        EXPECT_EQ(StubLoadError(host, file.text, file.name), "") << file.name;
    }
}

TEST(ScriptStubsTest, WritingReplacesTheGeneratedFilesOfGoneModulesAndLeavesOtherFiles) {
    ScriptHost host;
    host.Module("Kept").Function("Run", [] {});
    tovrin::test::TempDir folder;
    std::vector<StubFile> files = LuaStubFiles(host.Bindings());
    WriteLuaStubs(host.Bindings(), folder.Path());
    std::string generated = StubFileText(files, "Kept.lua");
    // Gone.lua below is filled with this text; if it were empty, the file wouldn't look generated
    // and the test would prove nothing.
    ASSERT_FALSE(generated.empty());
    // A module removed since the last run, and files of the author's own.
    std::ofstream(folder.Path() / "Gone.lua") << StubFileText(files, "Kept.lua");
    // Each stream is a temporary, closed at the end of its statement, so the contents are on disk
    // before the second write.
    std::ofstream(folder.Path() / "mine.lua") << "---@meta\nMine = {}\n";
    std::ofstream(folder.Path() / "notes.txt") << "notes";
    WriteLuaStubs(host.Bindings(), folder.Path());
    EXPECT_EQ(folder.Read("Kept.lua"), generated);
    // Gone.lua is removed for its generated content. mine.lua stays although it ends in .lua and
    // begins with ---@meta, so neither of these is enough to mark a file as generated.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Gone.lua"));
    EXPECT_EQ(folder.Read("mine.lua"), "---@meta\nMine = {}\n");
    EXPECT_EQ(folder.Read("notes.txt"), "notes");
}

TEST(ScriptStubsTest, TheMemberReferenceReplacesOnlyTheMarkedSection) {
    std::string document =
        std::string("# Title\n\n") + kReferenceBegin + "\nold\n" + kReferenceEnd + "\ntail\n";
    // Both markers stay in place, so the section can be replaced again on the next run.
    EXPECT_EQ(WithMemberReference(document, "new"), std::string("# Title\n\n") + kReferenceBegin +
                                                        "\nnew\n" + kReferenceEnd + "\ntail\n");
    EXPECT_THROW(WithMemberReference("# no markers\n", "new"), std::runtime_error);
    // Both markers are present but in the wrong order, which leaves no section between them.
    EXPECT_THROW(WithMemberReference(std::string(kReferenceEnd) + kReferenceBegin, "new"),
                 std::runtime_error);
}

}  // namespace
}  // namespace zindle::lua
