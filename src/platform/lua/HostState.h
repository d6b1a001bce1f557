#pragma once
// Private to the script host (src/platform/lua/*.cpp): the runtime state and the helpers that
// touch the Lua C API. Nothing outside this folder includes it.
//
// Hazards, all from the runtime being compiled as C++ (its errors unwind as C++ exceptions of
// its own, thrown as pointers):
// - Native code called from the runtime catches every native exception, lets the runtime's own
//   pass (catch (void*) { throw; }), and raises the runtime error only after leaving the catch
//   scope.
// - No native exception may leave a function the runtime called; helpers here that run inside
//   the runtime raise runtime errors (RaiseError), never native exceptions.
// - Native code outside any runtime call touches the runtime only inside RunProtected.

#include <lua.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/lua/Binding.h"
#include "platform/lua/MemberMemo.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Behaviour.h"

namespace zindle::lua {

class DebugEngine;

/// The runtime reference behind ScriptReference copies.
struct RefCell {
    std::weak_ptr<HostState> host;
    /// The same host, for calls that test `host` for expiry rather than lock it.
    HostState* state = nullptr;
    int ref = LUA_NOREF;
    ~RefCell();
};

/// Builds and opens references (they keep their cell private to everyone else).
struct RefAccess {
    template <class R>
    static R Make(std::shared_ptr<RefCell> cell) {
        return R(std::move(cell));
    }
    static const std::shared_ptr<RefCell>& Cell(const ScriptReference& reference) {
        return reference.cell_;
    }
};

/// An address that differs from thread to thread (of a thread-local byte).
inline const void* ThreadMark() {
    static thread_local const char mark = 0;
    return &mark;
}

class ScriptProfiler;

class HostState : public std::enable_shared_from_this<HostState> {
  public:
    lua_State* L = nullptr;
    /// Set while the runtime is being disposed: references test absent, nothing may call in.
    bool closing = false;
    /// The creating thread's ThreadMark: comparing marks costs no call into the system.
    const void* ownerMark = ThreadMark();
    /// ownerMark while the runtime is open and not closing, else nullptr: one comparison with
    /// ThreadMark() tells that a call may go in now (IsLive and OnOwnerThread together).
    const void* callMark = nullptr;
    ScriptHost::FileReader reader;
    std::unique_ptr<BindingRegistry> registry;
    /// Dotted-name lookups, so the same name hands back the same reference.
    std::unordered_map<std::string, ScriptFunction> functions;
    std::vector<std::function<void()>> startHooks;
    std::vector<std::function<void()>> closeHooks;
    bool started = false;
    std::size_t held = 0;
    /// The behaviour whose routines run the script coroutines (see ScriptHost::BindWaits).
    Handle<Behaviour> waitRunner;
    /// The thread whose call into native code is under way (the innermost one); nullptr outside
    /// any. Lets native operations act on the calling coroutine (the debugger's traceback).
    lua_State* running = nullptr;
    /// The script profiler's state once scripts started it (see ScriptInspectors.h).
    std::shared_ptr<ScriptProfiler> profiler;
    /// The debugger attached to this runtime, if any (see debug/DebugEngine.h).
    DebugEngine* debugger = nullptr;

    bool IsLive() const { return L != nullptr && !closing; }
    bool OnOwnerThread() const { return ThreadMark() == ownerMark; }
    /// Throws std::logic_error off the creating thread or once closed.
    void CheckUsable() const;

    /// Queues a reference whose holders are gone; any thread.
    void Drop(int ref);
    /// Frees the queued references; main thread, at a safe point.
    void Reclaim() {
        if (hasDrops_.load(std::memory_order_acquire)) ReclaimQueued();
    }
    std::size_t PendingDrops() const;

    /// Pops the value on top of L's stack into a new held reference.
    std::shared_ptr<RefCell> RefTop(lua_State* L);
    /// Pushes the referenced value; nil when the reference is absent.
    void PushReference(lua_State* L, const ScriptReference& reference) const;

    /// Stops queueing drops and forgets the queued ones (the runtime is going).
    void StopAcceptingDrops();

    /// Protected calls under way; the runtime cannot be closed from inside one.
    int callDepth = 0;

    /// Heads every proxy's userdata block: a userdata is a proxy of this host when its block has
    /// a proxy's size and starts with this mark. Random per host, so a script cannot make one.
    const std::uint64_t proxyMark = NewProxyMark();
    MemberMemo memberMemo;
    /// The proxy block that the last instance lookup checked, and the method it handed out
    /// (nullptr after a property): the next lookup on that block, or a call of that method on
    /// it, needs no second proxy check. Cleared when that proxy is collected, so the address
    /// cannot stand for another userdata.
    const void* lookedUpBlock = nullptr;
    const MemberInfo* lookedUpMethod = nullptr;
    /// The members whose script functions are slot functions, by slot (see MakeMemberFunction).
    std::vector<const MemberInfo*> slotMembers;
    /// Registry references of the value types' metatables (Vector2, Vector3, Color, Quaternion)
    /// and of their field names (x, y, z, w, r, g, b, a): a value pushed from native code finds
    /// them by index, not by hashing a key per read.
    std::array<int, 4> valueTypeMetas{};
    std::array<int, 8> valueTypeKeys{};

  private:
    static std::uint64_t NewProxyMark();
    void ReclaimQueued();

    mutable std::mutex dropMutex_;
    std::vector<int> dropped_;
    /// Set with each drop, so that Reclaim takes the lock only when there is something to free.
    std::atomic<bool> hasDrops_{false};
    bool acceptingDrops_ = true;
};

/// Whether `count` more values fit on L's stack, growing it when needed. Native code runs at
/// the bottom of a stack or inside a native function the runtime called, and in both the
/// runtime keeps LUA_MINSTACK slots free above the frame's start (the stack never shrinks
/// below a live frame's reserve): within those no call into the runtime is needed.
inline bool HasStackRoom(lua_State* L, int count) {
    return lua_gettop(L) + count <= LUA_MINSTACK || lua_checkstack(L, count) != 0;
}

/// The host of a runtime (kept in the runtime's extra space; shared by its coroutines).
inline HostState& StateOf(lua_State* L) {
    return **static_cast<HostState**>(lua_getextraspace(L));
}

/// Runs `body` inside a protected call on the host's main state with a traceback handler.
/// A runtime error or native exception in it comes out as ScriptError; the stack is restored.
void RunProtected(HostState& state, const std::function<void(lua_State*)>& body);
/// As RunProtected, taking the `count` values on top of the stack into the call: the body finds
/// them at 1..count. They are gone afterwards. The stack needs room for 3 more values.
void RunProtectedWith(HostState& state, int count, const std::function<void(lua_State*)>& body);

/// The message handler of the host's protected calls: keeps the traceback for ScriptError.
int MessageHandler(lua_State* L);
/// The message handler scripts give xpcall for errors they log (ZindleHost.ErrorHandler): the
/// message with a traceback, as debug.traceback gives it, after an attached debugger's stop.
int ScriptErrorHandler(lua_State* L);
/// Whether index 1 holds MessageHandler. It stays resident at the bottom of the main stack
/// (pushed when the host starts), so that a call from there need not push and pop its own; a
/// call from anywhere else finds another value there and pushes one.
inline bool HandlerAtFirstSlot(lua_State* L) {
    return lua_tocfunction(L, 1) == MessageHandler;
}
/// After a protected call that failed with its MessageHandler at `base` + 1: restores the stack
/// to `base` and throws ScriptError with the message and the traceback.
[[noreturn]] void ThrowCallFailure(lua_State* L, int base);

/// Logs a script error that the host caught itself (a failed coroutine, a failed beat of the
/// base script) as a failure. `line` is the logged text: the message, then the runtime's
/// "stack traceback:" when it has one; `message` defaults to the part before it.
void LogScriptFailure(const std::string& line, std::string message = {});

/// Raises a runtime error "<script>:<line>: message" naming the calling script's position.
[[noreturn]] void RaiseError(lua_State* L, const std::string& message);
/// Raises "attempt to index <name> on a nil value".
[[noreturn]] void RaiseNilIndex(lua_State* L, const std::string& name);

/// Value conversion.
void PushValue(lua_State* L, const ScriptValue& value);
/// Pushes a value of a plain kind (nil, boolean, integer, number), which needs no more than one
/// free slot and touches no memory of the runtime; false, pushing nothing, for any other kind.
bool PushPlainValue(lua_State* L, const ScriptValue& value);
inline void PushPlainArg(lua_State* L, const ScriptFunction::PlainArg& value) {
    switch (value.kind) {
        case ScriptFunction::PlainArg::Kind::Boolean:
            lua_pushboolean(L, value.boolean);
            break;
        case ScriptFunction::PlainArg::Kind::Integer:
            lua_pushinteger(L, value.integer);
            break;
        case ScriptFunction::PlainArg::Kind::Number:
            lua_pushnumber(L, value.number);
            break;
    }
}
ScriptValue ReadValue(lua_State* L, int index);
/// Reads a boolean or number at `index` (an integer stays an integer); false, reading nothing,
/// for any other kind, nil included.
inline bool ReadPlainArg(lua_State* L, int index, ScriptFunction::PlainArg& out) {
    using Kind = ScriptFunction::PlainArg::Kind;
    if (lua_isinteger(L, index)) {
        out.kind = Kind::Integer;
        out.integer = lua_tointeger(L, index);
        return true;
    }
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            out.kind = Kind::Boolean;
            out.boolean = lua_toboolean(L, index) != 0;
            return true;
        case LUA_TNUMBER:
            out.kind = Kind::Number;
            out.number = lua_tonumber(L, index);
            return true;
        default:
            return false;
    }
}

/// A value type (Vector2, Vector3, Color or Quaternion) from its components, as PushValue pushes
/// the same value.
void PushValueComponents(lua_State* L, PlainResult::Kind kind, const float* components);

/// Native objects: one proxy per object, kept in weak tables.
void PushObject(lua_State* L, const ObjectRef& object);
/// The proxy's object at `index`, or nullptr when the value is not a proxy.
ObjectRef* ToProxy(lua_State* L, int index);
/// Creates the script-side tables of a newly registered class inside `module`.
void CreateClassTables(lua_State* L, const ClassInfo& cls, std::string_view module);
/// Bound members that get a slot function of their own; the rest get closures.
constexpr std::size_t kMemberSlots = 1024;
/// Makes the script function of a bound method; returns its registry reference.
int MakeMemberFunction(lua_State* L, const MemberInfo& member);
/// Pushes a module table, creating the missing steps of a dotted name ("" is the global table).
void PushModuleTable(lua_State* L, std::string_view module);

/// Runs one native call from the script side: catches native exceptions and turns them into
/// runtime errors once out of the catch scope.
void InvokeNative(lua_State* L, const NativeFunction& function, CallArgs& args);
/// The same for any native `call` on behalf of the bound operation `name`.
template <class F>
void InvokeGuarded(lua_State* L, const std::string& name, F&& call) {
    std::string failure;
    bool failed = false;
    bool located = true;
    try {
        call();
    } catch (void*) {
        throw;  // the runtime's own error
    } catch (const ScriptError& error) {
        // Already carries the position in the script that failed.
        failure = error.what();
        failed = true;
        located = false;
    } catch (const ArgumentError& error) {
        failure = "invalid arguments to method: " + name + ": " + error.what();
        failed = true;
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    } catch (...) {
        failure = "unknown native exception in " + name;
        failed = true;
    }
    if (!failed) return;
    if (located) RaiseError(L, failure);
    lua_pushlstring(L, failure.data(), failure.size());
    lua_error(L);
}
/// Pushes the results of a native call; returns how many.
int PushResults(lua_State* L, const CallArgs& args);

/// Opening the runtime.
void OpenValueTypes(lua_State* L);
void OpenBindingSupport(lua_State* L);
void OpenNativeModules(lua_State* L);
void InstallScriptLoading(lua_State* L);
/// The native side of the script coroutines and waits (the ZindleHost table of the base script).
void InstallScriptRoutines(ScriptHost& host);
int OpenBit(lua_State* L);
/// The wire codecs: protocol buffers over descriptors (two faces) and the schema format with its
/// zero packing.
int OpenPb(lua_State* L);
int OpenProtobufC(lua_State* L);
int OpenSprotoCore(lua_State* L);

/// Reads a script through the host's reader from inside the runtime (errors become runtime
/// errors).
std::optional<std::string> ReadScript(lua_State* L, const std::string& name);

/// The text of the error object on top of the stack.
std::string ErrorText(lua_State* L, int index);

}  // namespace zindle::lua
