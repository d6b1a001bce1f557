/*
 * Writes the script API's editor stubs and member reference from the live bindings. A host and a
 * script host are built only to fill the binding registry, which both outputs then read; any
 * exception becomes one line on standard error and status 1.
 */
#include "app/ScriptApiFiles.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/GameHost.h"
#include "platform/lua/ScriptHost.h"
#include "platform/lua/ScriptStubs.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "script/bindings/ScriptBindings.h"

namespace tovrin::app {

namespace {

void UpdateDocument(const zindle::lua::BindingRegistry& registry, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    std::string updated =
        zindle::lua::WithMemberReference(text.str(), zindle::lua::MemberReference(registry));
    // Closed before the same path is opened with trunc, which empties the file; the new text is
    // already complete in memory.
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << updated;
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
    // the test below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

bool WantsScriptApiFiles(const PlayerOptions& options) {
    return !options.luaStubs.empty() || !options.apiDoc.empty();
}

int WriteScriptApiFiles(const PlayerOptions& options) {
    try {
        GameHost host({options.appData, options.dataDir, true});
        auto owner = zindle::SceneObject::Create("GameManager");
        auto waits = owner->AddComponent<zindle::Behaviour>();
        zindle::lua::ScriptHost scripts;
        RegisterScriptBindings(scripts, *waits);
        if (!options.luaStubs.empty())
            zindle::lua::WriteLuaStubs(scripts.Bindings(), options.luaStubs);
        if (!options.apiDoc.empty()) UpdateDocument(scripts.Bindings(), options.apiDoc);
    } catch (const std::exception& error) {
        std::cerr << "tovrin: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace tovrin::app
