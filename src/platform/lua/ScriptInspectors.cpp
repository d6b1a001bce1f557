#include "platform/lua/ScriptInspectors.h"

#include <fstream>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/lua/HostState.h"
#include "platform/lua/ScriptProfiler.h"

namespace zindle::lua {

namespace {

/// The static-only class the scripts' Debugger is bound to.
struct ScriptDebugger {};

/// The thread whose call is under way; the host's main state outside a call.
lua_State* Caller(HostState& state) {
    return state.running != nullptr ? state.running : state.L;
}

/// The coroutine named by argument `index`, or nullptr when that argument is not a coroutine.
lua_State* CoroutineArg(HostState& state, lua_State* L, const CallArgs& args, int index) {
    if (args[index].GetKind() != ScriptValue::Kind::Reference) return nullptr;
    state.PushReference(L, args[index].AsReference());
    lua_State* thread = lua_tothread(L, -1);
    lua_pop(L, 1);
    return thread;
}

std::string OptionalText(const CallArgs& args, int index) {
    return args[index].IsNil() ? std::string() : args[index].AsString();
}

/// Traceback([co][, message]): of the caller below the Traceback call, or of the coroutine
/// from its top.
std::string Traceback(HostState& state, const CallArgs& args) {
    lua_State* L = Caller(state);
    lua_State* target = CoroutineArg(state, L, args, 0);
    const int first = target != nullptr ? 1 : 0;
    std::string message = OptionalText(args, first);
    luaL_traceback(L, target != nullptr ? target : L, message.empty() ? nullptr : message.c_str(),
                   target != nullptr ? 0 : 1);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

/// Locals([co,] level): a table of the named locals of a frame (1 is the caller of Locals; of
/// a coroutine, 0 is its innermost frame), later ones shadowing earlier ones of the same name;
/// nil past the stack's end.
void Locals(HostState& state, CallArgs& args) {
    lua_State* L = Caller(state);
    lua_State* target = CoroutineArg(state, L, args, 0);
    const int first = target != nullptr ? 1 : 0;
    const ScriptValue& levelArg = args[first];
    if (levelArg.GetKind() != ScriptValue::Kind::Integer) {
        throw ArgumentError("the level is an integer, not " + levelArg.KindName());
    }
    if (target == nullptr) target = L;
    lua_Debug ar;
    if (levelArg.AsInteger() < 0 || levelArg.AsInteger() > 1000000 ||
        lua_getstack(target, static_cast<int>(levelArg.AsInteger()), &ar) == 0) {
        args.Return(ScriptValue());
        return;
    }
    luaL_checkstack(L, 3, "no room for the locals");
    if (target != L && lua_checkstack(target, 1) == 0) {
        args.Return(ScriptValue());
        return;
    }
    lua_newtable(L);
    for (int i = 1;; ++i) {
        const char* name = lua_getlocal(target, &ar, i);
        if (name == nullptr) break;
        if (target != L) lua_xmove(target, L, 1);
        if (name[0] == '(') {
            lua_pop(L, 1);  // a temporary of the runtime's own
            continue;
        }
        lua_setfield(L, -2, name);
    }
    args.Return(ScriptValue(RefAccess::Make<ScriptTable>(state.RefTop(L))));
}

ScriptProfiler& ProfilerOf(HostState& state) {
    if (!state.profiler) state.profiler = std::make_shared<ScriptProfiler>();
    return *state.profiler;
}

void WriteCollapsed(HostState& state, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ProfilerOf(state).Collapsed();
    out.close();
    if (!out) throw std::runtime_error("Profiler.WriteCollapsed: cannot write " + path);
}

}  // namespace

void RegisterScriptInspectors(ScriptHost& host, const std::string& module) {
    HostState* state = &host.State();
    auto current = [state] { return state->running; };
    host.Module(module)
        .Class<ScriptProfiler>("Profiler")
        .StaticMethod("Start", [state, current] { ProfilerOf(*state).Start(state->L, current()); })
        .StaticMethod("Stop", [state, current] { ProfilerOf(*state).Stop(state->L, current()); })
        .StaticReadOnly("isRunning", [state] { return ProfilerOf(*state).IsRunning(); })
        .StaticMethod("Report", [state] { return ProfilerOf(*state).Report(); })
        .StaticMethod("Collapsed", [state] { return ProfilerOf(*state).Collapsed(); })
        .StaticMethod("WriteCollapsed",
                      [state](const std::string& path) { WriteCollapsed(*state, path); });
    host.Module(module)
        .Class<ScriptDebugger>("Debugger")
        .RawStaticMethod(
            "Traceback",
            [state](CallArgs& args) { args.Return(ScriptValue(Traceback(*state, args))); })
        .RawStaticMethod("Locals", [state](CallArgs& args) { Locals(*state, args); })
        .RawStaticMethod("Break", [state](CallArgs& args) {
            Log::Warning("Debugger.Break: " + Traceback(*state, args));
        });
}

}  // namespace zindle::lua
