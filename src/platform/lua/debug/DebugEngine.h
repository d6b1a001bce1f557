#pragma once
// The debugger engine behind --debug-port: breakpoints by script and line, pausing, stepping, stack
// frames (routines included), variables and evaluation, and stops on script errors. Free of the
// runtime's headers; the protocol is DapSession's.
//
// It costs the runtime nothing while idle: the line hook is set only while a breakpoint, a step
// or a pause is pending, and is taken off again when none is. A stop holds the main thread inside
// the runtime (in the hook, or in the message handler for an error) and serves the client from
// there through Listener::Serve until the client lets the game go on; the frame loop waits.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace zindle {
class Engine;
}

namespace zindle::lua {

class HostState;
class ScriptHost;

/// Why the debugger holds the game: "breakpoint", "step", "pause" or "exception", and for an
/// exception its message.
struct DebugStop {
    std::string reason;
    std::string text;
};

struct DebugFrame {
    int id = 0;
    std::string name;
    /// The script path ("Logic/Game.lua"), empty for native code and chunks of no script.
    std::string script;
    int line = 0;
    /// A label between a routine's frames and those of the code that resumed it.
    bool label = false;
};

struct DebugVariable {
    std::string name;
    std::string value;
    std::string type;
    /// Non-zero for a value whose members Variables() lists (tables).
    int reference = 0;
};

struct DebugScopes {
    int locals = 0;
    int upvalues = 0;
};

/// A request the debugger cannot answer now (not stopped, an unknown frame or reference, an
/// expression that fails); the message says why.
class DebugRequestError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DebugEngine {
  public:
    class Listener {
      public:
        virtual ~Listener() = default;
        /// A stop began; the client is told.
        virtual void Stopped(const DebugStop& stop) = 0;
        /// Waits a little for the client's requests and handles them; false once the client
        /// has gone (the game then goes on with every breakpoint and step cleared).
        virtual bool Serve() = 0;
    };

    /// Tables list at most this many members.
    static constexpr std::size_t kMaxMembers = 1000;

    explicit DebugEngine(Listener& listener);
    ~DebugEngine();
    DebugEngine(const DebugEngine&) = delete;
    DebugEngine& operator=(const DebugEngine&) = delete;

    /// Debugs `host`'s runtime from now on, until it closes or another is attached.
    void Attach(ScriptHost& host);
    void Detach();
    bool Attached() const { return state_ != nullptr; }
    /// Makes the debugger the engine's, so that a script host made in it attaches
    /// (AttachToEngineDebugger); the engine must not outlive the debugger.
    void InstallIn(Engine& engine);
    /// Attaches `host` to the current engine's debugger, when it has one.
    static void AttachToEngineDebugger(ScriptHost& host);

    /// Sets the hook again where another tool took it and has let it go; cheap, once a frame.
    void Rearm();
    /// Replaces the breakpoints of one script (its path, "Logic/Game.lua").
    void SetBreakpoints(const std::string& script, const std::vector<int>& lines);
    /// Whether a script error stops the game (on by default).
    void SetStopOnErrors(bool stop) { stopOnErrors_ = stop; }
    /// Stops at the next line any script runs.
    void Pause();
    /// Drops every breakpoint, step and pause and lets a stopped game go on: the client left.
    void Reset();

    bool IsStopped() const { return stop_ != nullptr; }
    /// While stopped: let the game go on, or go on to the next line (In), the next line of this
    /// function or its caller (Over), or the next line of its caller (Out).
    void Continue();
    void StepIn();
    void StepOver();
    void StepOut();

    /// While stopped: the frames, innermost first; a routine's frames are followed by a label
    /// and the frames of the code that resumed it.
    std::vector<DebugFrame> StackTrace() const;
    DebugScopes Scopes(int frameId);
    std::vector<DebugVariable> Variables(int reference);
    /// Evaluates an expression (or runs a statement) where the frame's locals and upvalues are
    /// seen by name; frame 0 sees only the globals. Throws DebugRequestError with the message.
    DebugVariable Evaluate(const std::string& expression, int frameId);

    /// Called by the host: a line event of the hook; a coroutine about to be resumed; an error
    /// being raised (its message at the top of `L`'s stack, `level` frames above the one that
    /// raised it), or a coroutine `thread` that failed, seen from `L`.
    void OnLine(lua_State* L, lua_Debug* event);
    void OnResume(lua_State* thread);
    void OnError(lua_State* L, int level);
    void OnRoutineError(lua_State* L, lua_State* thread);

  private:
    enum class Step { None, Pause, In, Over, Out };
    struct Frame {
        lua_State* thread = nullptr;
        int level = 0;
    };
    struct Reference {
        enum class Kind { Locals, Upvalues, Value } kind = Kind::Value;
        int index = 0;  // the frame, or the slot in the value table
    };
    struct Stopped;

    void Hold(lua_State* work, lua_State* thread, int level, DebugStop stop);
    void Resume(Step step);
    void UpdateHook();
    int HookMask() const;
    void InstallResumeWrappers();
    const Stopped& Current() const;
    Stopped& Current();
    int AddReference(Reference reference);
    DebugVariable Describe(const std::string& name);
    void ListTable(int slot, std::vector<DebugVariable>& out);
    void ListFrame(const Reference& reference, std::vector<DebugVariable>& out);

    Listener& listener_;
    HostState* state_ = nullptr;
    std::map<std::string, std::set<int>> breakpoints_;
    /// Every line that has a breakpoint in some script: the hook's quick refusal.
    std::set<int> breakLines_;
    bool stopOnErrors_ = true;
    Step step_ = Step::None;
    /// The thread and depth a step began in (the thread is also kept in the registry).
    lua_State* stepThread_ = nullptr;
    int stepDepth_ = 0;
    std::unique_ptr<Stopped> stop_;
};

}  // namespace zindle::lua
