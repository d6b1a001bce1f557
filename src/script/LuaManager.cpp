#include "script/LuaManager.h"

#include <filesystem>
#include <fstream>

#include "core/Lowercase.h"
#include "core/Util.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "script/LuaLoader.h"
#include "script/bindings/ScriptBindings.h"

namespace tovrin {

const std::vector<std::string>& LuaManager::ScriptBundleFiles() {
    static const std::vector<std::string> files = {
        "lua/lua.zindle3d",
        "lua/lua_math.zindle3d",
        "lua/lua_system.zindle3d",
        "lua/lua_system_reflection.zindle3d",
        "lua/lua_zindleengine.zindle3d",
        "lua/lua_configs.zindle3d",
        "lua/lua_common.zindle3d",
        "lua/lua_common_stdlib.zindle3d",
        "lua/lua_common_a_star.zindle3d",
        "lua/lua_logic.zindle3d",
        "lua/lua_view.zindle3d",
        "lua/lua_controller.zindle3d",
        "lua/lua_misc.zindle3d",
        "lua/lua_3rd_cjson.zindle3d",
    };
    return files;
}

LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

void LuaManager::Awake() {
    // The host opens the native modules as it is made; the loader then becomes its one reader.
    lua = std::make_unique<zindle::lua::ScriptHost>();
    loader = std::make_unique<LuaLoader>(*lua);
    RegisterScriptBindings(*lua, *this);
}

void LuaManager::Update() {
    if (lua && lua->IsOpen()) lua->ReclaimDropped();
}

zindle::lua::ScriptHost& LuaManager::Runtime() const {
    if (!lua) throw std::logic_error("the script runtime is closed");
    return *lua;
}

void LuaManager::InitStart() {
    if (!lua) Awake();  // closed before: start on a fresh runtime
    InitLuaPath();
    InitLuaBundle();
    Runtime().Start();
    StartMain();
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
    loader->AddBundle(LuaLoader::BundleKeyOf(bundleName), std::move(bundle));
}

void LuaManager::StartMain() {
    DoFile("Main.lua");
    auto main = Runtime().FindFunction("Main");
    if (!main) throw zindle::lua::ScriptError("Main.lua defines no global function Main");
    main.Call();
    main.Release();
}

void LuaManager::StartLooper() {
    AttachScriptLooper(Runtime(), GetSceneObject());
    loopAttached_ = true;
}

void LuaManager::DoFile(const std::string& filename) {
    Runtime().DoFile(filename);
}

std::optional<std::vector<zindle::lua::ScriptValue>> LuaManager::CallFunction(
    const std::string& funcName, const std::vector<zindle::lua::ScriptValue>& args) {
    auto function = Runtime().FindFunction(funcName);
    if (!function) return std::nullopt;
    return function.CallForResultsWith(args);
}

void LuaManager::LuaGC() {
    Runtime().Collect();
}

void LuaManager::Close() {
    if (loopAttached_) DetachScriptLooper(GetSceneObject());
    loopAttached_ = false;
    if (lua) lua->Close();
    lua.reset();
    loader.reset();
}

}  // namespace tovrin
