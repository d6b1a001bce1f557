/*
 * Runs native code inside protected Lua calls and carries failures between the two languages.
 * RunProtectedWith calls the body through Trampoline, which turns C++ exceptions into Lua errors;
 * MessageHandler stores the traceback, and ThrowCallFailure makes a ScriptError of both. Lua
 * values held by native code are registry slots owned by a RefCell, whose release is queued by
 * Drop and carried out by ReclaimQueued.
 */
#include "platform/lua/HostState.h"

#include <random>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/lua/CallArgs.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/debug/DebugEngine.h"

namespace zindle::lua {

namespace {

// Address used as a registry key: where the handler leaves the traceback of the last error.
const char kTracebackKey = 0;

// The light userdata at 1 points to the body, which RunProtectedWith's caller keeps alive for the
// call. It is removed so that the body finds its own values from index 1.
int Trampoline(lua_State* L) {
    const auto* body = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    std::string failure;
    bool failed = false;
    try {
        (*body)(L);
    } catch (void*) {
        throw;  // the runtime's own error, on its way to the protected call
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    } catch (...) {
        failure = "unknown native exception";
        failed = true;
    }
    // A flag rather than a test of the text, because what() may be empty. Raising after the catch
    // blocks have ended means the caught exception is already released.
    if (failed) {
        lua_pushlstring(L, failure.data(), failure.size());
        return lua_error(L);
    }
    return 0;
}

}  // namespace

// Returns the error value unchanged and leaves the traceback in the registry, where
// ThrowCallFailure fetches it.
int MessageHandler(lua_State* L) {
    // The stack is still whole here, so a debugger stops on the error before it unwinds.
    if (DebugEngine* debugger = StateOf(L).debugger) debugger->OnError(L, 1);
    luaL_traceback(L, L, nullptr, 1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kTracebackKey);
    return 1;
}

// Unlike MessageHandler, joins the traceback to the message. Numbers pass as strings here, and nil
// gives a traceback alone.
int ScriptErrorHandler(lua_State* L) {
    if (DebugEngine* debugger = StateOf(L).debugger) debugger->OnError(L, 1);
    if (!lua_isstring(L, 1) && !lua_isnoneornil(L, 1)) return 1;  // an error object stays
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

// Both texts are copied before the stack is cut back to base. The slot is cleared because Lua runs
// no handler for a memory error, which would otherwise be reported with an older traceback.
void ThrowCallFailure(lua_State* L, int base) {
    std::string message = ErrorText(L, -1);
    std::string traceback;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kTracebackKey) == LUA_TSTRING) {
        traceback = lua_tostring(L, -1);
    }
    lua_pushnil(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kTracebackKey);
    lua_settop(L, base);
    throw ScriptError(message, std::move(traceback));
}

// luaL_ref gives a negative reference for nil, which has no slot to release.
RefCell::~RefCell() {
    if (ref < 0) return;
    if (auto state = host.lock()) state->Drop(ref);
}

void HostState::CheckUsable() const {
    if (!OnOwnerThread()) throw std::logic_error("the script host is used off its thread");
    if (!IsLive()) throw std::logic_error("the script host is closed");
}

// Only queues the slot and leaves the Lua state alone, so a reference may be released off the
// owner thread.
void HostState::Drop(int ref) {
    std::lock_guard lock(dropMutex_);
    if (!acceptingDrops_) return;
    dropped_.push_back(ref);
    hasDrops_.store(true, std::memory_order_release);
}

// The queue is swapped out under the lock and the slots are freed after it, so no call into Lua is
// made with the lock held. Since it uses L, it belongs on the owner thread.
void HostState::ReclaimQueued() {
    std::vector<int> refs;
    {
        std::lock_guard lock(dropMutex_);
        refs.swap(dropped_);
        hasDrops_.store(false, std::memory_order_relaxed);
    }
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    held -= refs.size();
}

std::size_t HostState::PendingDrops() const {
    std::lock_guard lock(dropMutex_);
    return dropped_.size();
}

// From here on drops are ignored, and those still queued are discarded without being unreferenced.
void HostState::StopAcceptingDrops() {
    std::lock_guard lock(dropMutex_);
    acceptingDrops_ = false;
    dropped_.clear();
    hasDrops_.store(false, std::memory_order_relaxed);
}

// Pops the top value. The cell is allocated first, so a failed allocation leaves no slot without
// an owner.
std::shared_ptr<RefCell> HostState::RefTop(lua_State* state) {
    auto cell = std::make_shared<RefCell>();
    cell->ref = luaL_ref(state, LUA_REGISTRYINDEX);
    cell->host = weak_from_this();
    cell->state = this;
    ++held;
    return cell;
}

void HostState::PushReference(lua_State* state, const ScriptReference& reference) const {
    if (!reference.IsPresent()) {
        lua_pushnil(state);
        return;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, RefAccess::Cell(reference)->ref);
}

std::uint64_t HostState::NewProxyMark() {
    std::random_device device;
    // Never zero: a collected proxy's block is cleared to zero.
    return (static_cast<std::uint64_t>(device()) << 32 | device()) | 1u;
}

// Works on a copy, since lua_tolstring turns a number into a string in place. Passing the size
// keeps embedded zeros.
std::string ErrorText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
        std::size_t size = 0;
        lua_pushvalue(L, index);
        const char* text = lua_tolstring(L, -1, &size);
        std::string out(text, size);
        lua_pop(L, 1);
        return out;
    }
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

void RunProtected(HostState& state, const std::function<void(lua_State*)>& body) {
    RunProtectedWith(state, 0, body);
}

void RunProtectedWith(HostState& state, int count, const std::function<void(lua_State*)>& body) {
    lua_State* L = state.L;
    // With 5 values on the stack and count 2, base is 3. After the rotation the handler is at 4,
    // the trampoline at 5, the body's pointer at 6 and the two values at 7 and 8, so the call
    // takes 3 arguments.
    int base = lua_gettop(L) - count;
    lua_pushcfunction(L, MessageHandler);
    lua_pushcfunction(L, Trampoline);
    lua_pushlightuserdata(L, const_cast<std::function<void(lua_State*)>*>(&body));
    lua_rotate(L, base + 1, 3);  // below the values, which become the trampoline's arguments
    ++state.callDepth;
    int status = lua_pcall(L, count + 1, 0, base + 1);
    --state.callDepth;
    if (status != LUA_OK) ThrowCallFailure(L, base);
    lua_settop(L, base);
}

// Without the marker, the whole line stands in for an empty message. The traceback is a view into
// line, starting after the newline.
void LogScriptFailure(const std::string& line, std::string message) {
    static constexpr std::string_view kTracebackStart = "\nstack traceback:\n";
    const auto at = line.find(kTracebackStart);
    std::string_view traceback;
    if (at != std::string::npos) traceback = std::string_view(line).substr(at + 1);
    if (message.empty()) message = line.substr(0, at);
    Log::Failure({line, message, traceback});
}

// Level 1 is the caller of the running function, so the script's position comes before the message
// when Lua knows it.
void RaiseError(lua_State* L, const std::string& message) {
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
    std::abort();  // not reached: the runtime's error unwinds
}

void RaiseNilIndex(lua_State* L, const std::string& name) {
    RaiseError(L, "attempt to index " + name + " on a nil value");
}

void InvokeNative(lua_State* L, const NativeFunction& function, CallArgs& args) {
    // Restored however the call ends, a runtime error unwinding through it included.
    struct Running {
        HostState& state;
        lua_State* outer;
        ~Running() { state.running = outer; }
    } running{StateOf(L), StateOf(L).running};
    // A nested call saves this L as its outer state and puts it back when it ends.
    running.state.running = L;
    InvokeGuarded(L, args.Name(), [&] { function(args); });
}

int PushResults(lua_State* L, const CallArgs& args) {
    const auto& results = args.Results();
    // A native function called from the runtime has room for LUA_MINSTACK values.
    if (results.size() + 1 > LUA_MINSTACK) {
        luaL_checkstack(L, static_cast<int>(results.size()) + 1, "too many results");
    }
    for (const auto& value : results) {
        if (!PushPlainValue(L, value)) PushValue(L, value);
    }
    return static_cast<int>(results.size());
}

}  // namespace zindle::lua
