#pragma once
// The script manager: owns the one script runtime, its loader and its frame looper.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Base.h"
#include "platform/lua/ScriptValue.h"

namespace zindle {
class Object;
}
namespace zindle::lua {
class ScriptHost;
}

namespace tovrin {

class LuaLoader;

class LuaManager : public Manager {
  public:
    /// The script bundles the start registers, in order (relative to the data folder).
    static const std::vector<std::string>& ScriptBundleFiles();

    /// Whether destroying `target` now would free a script manager whose scripts are running:
    /// `target` is such a manager, or a scene object with one on it or below it.
    static bool HoldsRunningScripts(const zindle::Object& target);

    LuaManager();
    ~LuaManager() override;

    /// Starts the scripts: registers the script bundles, starts the host, runs "Main.lua" and
    /// its global function Main, and attaches the frame looper. Once per runtime.
    void InitStart();
    /// Runs the named script (read from its bundle) in the global environment.
    void DoFile(const std::string& filename);
    /// Calls the function at the dotted global name with the arguments; its results, or
    /// nothing (without calling) when the name names no function.
    std::optional<std::vector<zindle::lua::ScriptValue>> CallFunction(
        const std::string& funcName, const std::vector<zindle::lua::ScriptValue>& args);
    /// One full garbage-collection cycle of the runtime.
    void LuaGC();
    /// Stops the looper and disposes the runtime. Refused (std::logic_error, nothing changed)
    /// while a script is running.
    void Close();

    /// Opens the script bundle file (relative to the data folder) and registers it; a missing
    /// or unreadable file is skipped without a message.
    void AddBundle(const std::string& bundleName);

    /// The runtime, or nullptr once closed.
    zindle::lua::ScriptHost* Host() const { return lua.get(); }
    LuaLoader* Loader() const { return loader.get(); }

    std::string TypeName() const override { return "LuaManager"; }

  protected:
    void Awake() override;
    /// Frees the script references that native holders dropped without releasing.
    void Update() override;

  private:
    void InitLuaPath();
    void InitLuaBundle();
    void StartMain();
    void StartLooper();
    zindle::lua::ScriptHost& Runtime() const;

    std::unique_ptr<zindle::lua::ScriptHost> lua;
    std::unique_ptr<LuaLoader> loader;
    bool loopAttached_ = false;
};

}  // namespace tovrin
