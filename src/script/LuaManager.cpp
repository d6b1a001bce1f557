/*
 * Runs the life of the script runtime. Awake builds the host, loader and bindings; InitStart then
 * registers the bundles, starts the host, runs Main and attaches the frame looper. Close undoes
 * this, after which InitStart can begin again on a fresh runtime. Calls into scripts go through
 * Runtime, which throws once the host is gone.
 */
#include "script/LuaManager.h"

#include <filesystem>
#include <fstream>

#include "core/Lowercase.h"
#include "core/Util.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptBundles.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "platform/lua/debug/DebugEngine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "script/LuaLoader.h"
#include "script/bindings/ScriptBindings.h"

namespace tovrin {

const std::vector<std::string>& LuaManager::ScriptBundleFiles() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        for (std::string_view key : zindle::lua::kScriptBundleKeys)
            paths.push_back(zindle::lua::ScriptBundlePathFor(key));
        return paths;
    }();
    return files;
}

bool LuaManager::HoldsRunningScripts(const zindle::Object& target) {
    auto running = [](const zindle::Object& object) {
        // The cast gives null for any other kind of object, which then counts as not running.
        const auto* manager = dynamic_cast<const LuaManager*>(&object);
        return manager != nullptr && manager->lua && manager->lua->InScriptCall();
    };
    if (running(target)) return true;
    const auto* root = dynamic_cast<const zindle::SceneObject*>(&target);
    if (root == nullptr) return false;
    // Walks the subtree with its own stack instead of recursion, starting with the target's own
    // components. The visiting order does not matter, as one running manager settles the answer.
    std::vector<const zindle::Transform*> pending{&root->GetTransform()};
    while (!pending.empty()) {
        const zindle::Transform* node = pending.back();
        pending.pop_back();
        for (const auto& component : node->GetSceneObject().Components()) {
            if (running(*component)) return true;
        }
        for (std::size_t i = 0; i < node->ChildCount(); ++i) pending.push_back(&node->GetChild(i));
    }
    return false;
}

// Defined here because the header only declares ScriptHost and LuaLoader, and destroying the
// unique_ptr members needs the complete types.
LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

void LuaManager::Awake() {
    // The host opens the native modules as it is made; the loader then becomes its one reader.
    lua = std::make_unique<zindle::lua::ScriptHost>();
    loader = std::make_unique<LuaLoader>(*lua);
    RegisterScriptBindings(*lua, *this);
    zindle::lua::DebugEngine::AttachToEngineDebugger(*lua);
}

void LuaManager::Update() {
    // Picks up functions dropped without a release, such as those GameEventHandles::RemoveEvent
    // clears.
    if (lua && lua->IsOpen()) lua->ReclaimDropped();
}

zindle::lua::ScriptHost& LuaManager::Runtime() const {
    if (!lua) throw std::logic_error("the script runtime is closed");
    return *lua;
}

void LuaManager::InitStart() {
    if (!lua) Awake();  // closed before: start on a fresh runtime
    InitLuaPath();
    // Must precede StartMain, which reads Main.lua out of these bundles.
    InitLuaBundle();
    Runtime().Start();
    StartMain();
    // Last, so if Main.lua fails or defines no Main, the exception leaves no looper attached.
    StartLooper();
}

void LuaManager::InitLuaPath() {
    loader->AddSearchPath(Util::DataPath() + "lua");
}

void LuaManager::InitLuaBundle() {
    for (const auto& file : ScriptBundleFiles()) AddBundle(file);
}

void LuaManager::AddBundle(const std::string& bundleName) {
    const std::string path = Util::DataPath() + Lowercase(bundleName);
    std::error_code failed;
    // A missing file is passed over silently, while the failures below log an error. In each case
    // nothing is registered and the start goes on.
    if (!std::filesystem::exists(path, failed)) return;
    if (!std::filesystem::is_regular_file(path, failed)) {
        zindle::Log::Error("cannot open the script bundle " + path + ": it is not a file");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto bundle = zindle::BundleArchive::OpenMemory(std::move(bytes), &error);
    if (!bundle) {
        zindle::Log::Error("cannot open the script bundle " + path + ": " + error);
        return;
    }
    // The key comes from the relative name, not the full path: "lua/lua_logic.zindle3d" registers
    // as "lua_logic", the key under which "Logic/Game" is looked up.
    loader->AddBundle(LuaLoader::BundleKeyOf(bundleName), std::move(bundle));
}

void LuaManager::StartMain() {
    DoFile("Main.lua");
    auto main = Runtime().FindFunction("Main");
    if (!main) throw zindle::lua::ScriptError("Main.lua defines no global function Main");
    main.Call();
    // Main is needed only once, so its reference is given back now instead of waiting for the
    // sweep in Update.
    main.Release();
}

void LuaManager::StartLooper() {
    AttachScriptLooper(Runtime(), GetSceneObject());
    // Set only after attaching has succeeded, so Close never detaches a looper that was not
    // attached.
    loopAttached_ = true;
}

void LuaManager::DoFile(const std::string& filename) {
    Runtime().DoFile(filename);
}

std::optional<std::vector<zindle::lua::ScriptValue>> LuaManager::CallFunction(
    const std::string& funcName, const std::vector<zindle::lua::ScriptValue>& args) {
    auto function = Runtime().FindFunction(funcName);
    // An empty optional means no such function; a function that returns nothing gives an empty
    // vector instead.
    if (!function) return std::nullopt;
    return function.CallForResultsWith(args);
}

void LuaManager::LuaGC() {
    Runtime().Collect();
}

void LuaManager::Close() {
    // Refused before anything changes: the runtime would lose its frame beats and stay open.
    if (lua && lua->InScriptCall()) {
        throw std::logic_error("the script host cannot close from inside a script call");
    }
    // The looper goes before the host whose scripts it drives. A second Close finds the flag
    // cleared and both pointers null, and does nothing.
    if (loopAttached_) DetachScriptLooper(GetSceneObject());
    loopAttached_ = false;
    if (lua) lua->Close();
    lua.reset();
    // Freed after the host, which uses the loader as its file reader.
    loader.reset();
}

}  // namespace tovrin
