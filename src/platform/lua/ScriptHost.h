#pragma once
// Module lua: the script host and the binding machinery; the only place with Lua headers.
// Uses scene and base.
//
// The script host: owns the one Lua runtime of the program and everything native code does with
// it. Free of the runtime's headers.
//
// Single-threaded: a host, and every reference and value made by it, is used on the thread that
// created it (the main thread). Any other thread gets std::logic_error; the one exception is
// dropping the last copy of a reference, which may happen anywhere and is reclaimed later.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/Binding.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Routine.h"

namespace zindle {
class Behaviour;
}

namespace zindle::lua {

class HostState;

class ScriptHost {
  public:
    /// Reads a script by name ("Logic/Game", "Main.lua", or a module name with "." turned into
    /// "/"); nullopt when there is no such script.
    using FileReader = std::function<std::optional<std::string>(const std::string& name)>;

    /// The host's base script, run by Start(): prepares the value types for scripts.
    static constexpr const char* kBaseScript = "ZindleBase";

    /// Creates the runtime, opens the standard libraries and the native modules (lpeg, bit,
    /// socket.core, cjson, cjson.safe; all in package.loaded), and leaves the stack empty.
    ScriptHost();
    /// Closes the runtime if still open.
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    /// The one source of scripts: DoFile, the scripts' require, dofile and loadfile all read
    /// through it. Replaces any earlier reader. Without one, no script is found.
    void SetFileReader(FileReader reader);
    /// A reader of loose files below `folder`: name, else name + ".lua".
    static FileReader FolderReader(std::filesystem::path folder);

    /// Runs the base script through the reader, then the start hooks. Once per runtime; a second
    /// call does nothing. Throws ScriptError when the base script fails or is missing.
    void Start();
    bool IsStarted() const;
    /// Runs `hook` at the end of Start() (at once when already started).
    void AddStartHook(std::function<void()> hook);
    /// Runs `hook` at the beginning of Close(), while the runtime is still open.
    void AddCloseHook(std::function<void()> hook);

    /// Reads the script `name` through the reader and runs it in the global environment. A
    /// missing script raises ScriptError "cannot open <name>: No such file or directory"; a
    /// syntax or run-time error raises ScriptError with the script's message ("name:line: ...").
    void DoFile(const std::string& name);
    /// Runs `code` as a chunk named `chunkName` (messages say "chunkName:line:") and returns what
    /// it returns.
    std::vector<ScriptValue> DoString(std::string_view code,
                                      const std::string& chunkName = "chunk");

    /// The function at the dotted global name ("Game.OnInitOK": field OnInitOK of the global
    /// table Game). The same name hands back the same reference while it names the same function.
    /// Absent, after logging the warning "Lua function <name> not exists", when it does not
    /// resolve to a function.
    ScriptFunction FindFunction(const std::string& dottedName);
    /// The value at a dotted global name; nil when any step is missing.
    ScriptValue GetGlobal(const std::string& dottedName);
    /// Sets a global variable.
    void SetGlobal(const std::string& name, const ScriptValue& value);

    /// Registers bindings in a module (see Binding.h): "" for the global module, or a dotted
    /// name such as kEngineUIModule.
    ModuleBuilder Module(const std::string& name);
    const BindingRegistry& Bindings() const;

    /// Binds the script waits to a behaviour (the host's scene object's): each script coroutine
    /// (coroutine.start) runs as one of its routines, so they stop with its routines (destroyed
    /// or deactivated object, StopAllRoutines). Until bound, coroutine.start raises an error.
    void BindWaits(Handle<Behaviour> runner);
    /// A native routine that runs `function` as a script coroutine: its waits (coroutine.wait,
    /// .step, .waitforfixedupdate, .waitforendofframe, .www) suspend the routine; the routine ends
    /// when the function returns. A script error ends it too, logged as an error. Start it on any
    /// behaviour.
    Routine WrapRoutine(ScriptFunction function);

    /// One full garbage-collection cycle (dropped references are reclaimed first).
    void Collect();
    /// Frees the runtime references whose holders dropped them. Call at a safe point on the main
    /// thread (each frame); the host also does it before running scripts.
    void ReclaimDropped();
    /// References dropped and not yet reclaimed.
    std::size_t PendingDrops() const;
    /// Runtime references currently held by native code (all ScriptFunction/ScriptTable cells).
    std::size_t HeldReferences() const;
    /// Values on the runtime's stack, besides the host's own; 0 between calls (a check for leaks).
    int StackDepth() const;

    /// Runs the close hooks and disposes the runtime; every reference tests absent afterwards.
    /// Safe before any script ran, and more than once.
    void Close();
    bool IsOpen() const;
    /// Whether a script is running: native code called from a script sees true.
    bool InScriptCall() const;

    /// For host components (the frame looper, waits) built in this folder.
    HostState& State() { return *state_; }

  private:
    void CheckUsable() const;
    std::shared_ptr<HostState> state_;
};

}  // namespace zindle::lua
