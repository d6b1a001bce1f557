// The editor stubs and the member reference cover everything the bindings register.

#include <fstream>
#include <sstream>

#include "platform/lua/ScriptStubs.h"
#include "script/bindings/BindingFixture.h"
#include "support/RunCommand.h"

namespace tovrin::test {
namespace {

using zindle::lua::ClassInfo;
using zindle::lua::MemberInfo;

// Everything the bindings register is compared with the texts generated from it: the Lua editor
// stubs and the member reference in the docs. The registry is the source of truth, so a class,
// function or enum entry without its stub fails here. The stub texts are made once per test and
// shared by the helpers, which return an empty string when a file or class is not found, so the
// searches built on them fail.
class ScriptApiSurfaceTest : public BindingFixture {
  protected:
    std::string StubFile(const std::string& module) {
        std::string name = module.empty() ? "global.lua" : module + ".lua";
        for (const auto& file : files) {
            if (file.name == name) return file.text;
        }
        return "";
    }
    /// The text of a class's annotations and functions, up to the next class.
    std::string ClassBlock(const ClassInfo& cls) {
        std::string text = StubFile(cls.module);
        std::string header = "---@class " + cls.fullName;
        // The name must be followed by a line end or by " : " and a base class. Without that,
        // looking for A.Box would also stop at A.BoxCollider.
        std::size_t begin = text.find(header + "\n");
        if (begin == std::string::npos) begin = text.find(header + " : ");
        if (begin == std::string::npos) return "";
        // Searching from begin + 1 gets past this class's own header, and the last class in a file
        // runs to the end of the text.
        std::size_t end = text.find("\n---@class ", begin + 1);
        return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    // The base fixture is constructed before this initialiser runs, so scripts already has its
    // bindings.
    std::vector<zindle::lua::StubFile> files = zindle::lua::LuaStubFiles(scripts.Bindings());
};

TEST_F(ScriptApiSurfaceTest, EveryRegisteredClassMemberFunctionAndEnumHasItsStub) {
    const auto& registry = scripts.Bindings();
    // The loops below would pass on an empty registry, so a minimum size is asked for first.
    ASSERT_GT(registry.Classes().size(), 40u);
    for (const ClassInfo* cls : registry.Classes()) {
        std::string block = ClassBlock(*cls);
        ASSERT_FALSE(block.empty()) << cls->fullName;
        for (bool isStatic : {false, true}) {
            for (const auto& [name, member] : isStatic ? cls->statics : cls->members) {
                // Properties are looked for as field annotations, the rest as functions, with a
                // dot before a static name and a colon before an instance one. The closing space
                // or bracket keeps a longer name from matching.
                std::string stub =
                    member->type == MemberInfo::Type::Property
                        ? "---@field " + name + " "
                        : "function " + cls->fullName + (isStatic ? "." : ":") + name + "(";
                EXPECT_NE(block.find(stub), std::string::npos) << cls->fullName << " " << name;
            }
        }
        if (cls->constructor) {
            EXPECT_NE(block.find("function " + cls->fullName + ".New("), std::string::npos);
        }
    }
    for (const MemberInfo* function : registry.Functions()) {
        // Functions without a module are written without a prefix, in global.lua.
        std::string path = function->module.empty() ? "" : function->module + ".";
        EXPECT_NE(StubFile(function->module).find("function " + path + function->name + "("),
                  std::string::npos)
            << function->displayName;
    }
    for (const auto& info : registry.Enums()) {
        for (const auto& [key, value] : info.entries) {
            EXPECT_NE(
                StubFile(info.module).find("    " + key + " = " + std::to_string(value) + ",\n"),
                std::string::npos)
                << info.name << "." << key;
        }
    }
}

TEST_F(ScriptApiSurfaceTest, TheRuntimesLoaderAcceptsEveryStubFile) {
    for (const auto& file : files) {
        scripts.SetGlobal("stubText", zindle::lua::ScriptValue(file.text));
        // load compiles the text without running it, so this checks syntax alone. The = before the
        // file name makes Lua use the name as it stands in its messages.
        auto results =
            scripts.DoString("local f, e = load(stubText, '=" + file.name + "'); return e or ''");
        EXPECT_EQ(results.at(0).AsString(), "") << file.name;
    }
}

TEST_F(ScriptApiSurfaceTest, TheScriptApiDocumentListsTheRegistryAsTheGeneratorWritesIt) {
    // Binary mode keeps line ends as they are on disk, since the comparison is exact.
    std::ifstream in(TOVRIN_SOURCE_DIR "/docs/script-api.md", std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();
    // The reference is generated afresh and put into the committed text, so an up-to-date document
    // comes out unchanged.
    std::string generated = zindle::lua::WithMemberReference(
        committed.str(), zindle::lua::MemberReference(scripts.Bindings()));
    // Comparing inside EXPECT_TRUE keeps both whole documents out of the failure message and
    // leaves the hint readable.
    EXPECT_TRUE(committed.str() == generated)
        << "docs/script-api.md's member reference differs from the bindings; rewrite it with "
           "build/bin/tovrin --api-doc docs/script-api.md";
}

TEST_F(ScriptApiSurfaceTest, ThePlayerWritesTheStubsIntoTheFolderAndExits) {
    TempDir out;
    // The stubs come from the built player in a process of its own, and must equal those generated
    // in this one.
    auto run = RunCommand(Quoted(TOVRIN_BINARY_DIR "/bin/tovrin") + " --app-data " +
                          Quoted(appData.Str()) + " --data-dir " + Quoted(persistentData.Str()) +
                          " --lua-stubs " + Quoted((out.Path() / "stubs").string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& file : files)
        EXPECT_EQ(out.Read("stubs/" + file.name), file.text) << file.name;
}

}  // namespace
}  // namespace tovrin::test
