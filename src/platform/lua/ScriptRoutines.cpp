// Script coroutines as engine routines. Each script coroutine is driven by one native routine:
// the routine resumes the coroutine, and whatever wait the coroutine yields (the base script's
// coroutine.wait and friends yield a wait kind and its argument) the routine awaits natively.
// So script waits follow the engine's own timing, and stopping the routine stops the script.

#include <stdexcept>

#include "platform/base/AsyncOperation.h"
#include "platform/base/Log.h"
#include "platform/lua/HostState.h"
#include "platform/lua/debug/DebugEngine.h"

namespace zindle::lua {

namespace {

// Shared with the base script through ZindleHost.WaitKind.
enum class WaitKind : int { Frame = 0, Seconds = 1, FixedStep = 2, EndOfFrame = 3, Operation = 4 };

struct WaitRequest {
    WaitKind kind = WaitKind::Frame;
    double seconds = 0;
    std::shared_ptr<AsyncOperation> operation;
};

// What one resume works on and finds out, in one place so that the protected body captures a
// single pointer: a std::function keeps such a body in place, where six references would take
// an allocation per resume.
struct ResumeStep {
    HostState& host;
    const ScriptReference& coroutine;
    WaitRequest& request;
    bool yielded = false;
    std::string failure;
    std::string message;
};

void ResumeProtected(lua_State* L, ResumeStep& step) {
    HostState& host = step.host;
    host.PushReference(L, step.coroutine);
    lua_State* thread = lua_tothread(L, -1);
    if (thread == nullptr) return;
    int status = lua_status(thread);
    if (status != LUA_YIELD && (status != LUA_OK || lua_gettop(thread) == 0)) return;
    if (host.debugger != nullptr) host.debugger->OnResume(thread);
    int results = 0;
    status = lua_resume(thread, L, status == LUA_OK ? lua_gettop(thread) - 1 : 0, &results);
    if (status == LUA_YIELD) {
        step.yielded = true;
        WaitRequest& request = step.request;
        int first = lua_gettop(thread) - results + 1;
        request.kind =
            results >= 1 ? static_cast<WaitKind>(lua_tointeger(thread, first)) : WaitKind::Frame;
        if (request.kind == WaitKind::Seconds && results >= 2) {
            request.seconds = lua_tonumber(thread, first + 1);
        }
        if (request.kind == WaitKind::Operation && results >= 2) {
            request.operation = ReadValue(thread, first + 1).As<std::shared_ptr<AsyncOperation>>();
        }
        lua_pop(thread, results);
    } else if (status == LUA_OK) {
        lua_pop(thread, results);
    } else {
        if (host.debugger != nullptr) host.debugger->OnRoutineError(L, thread);
        step.message = ErrorText(thread, -1);
        luaL_traceback(L, thread, step.message.c_str(), 0);
        step.failure = lua_tostring(L, -1);
        lua_resetthread(thread);
    }
}

// Resumes the coroutine once; true when it yielded (with the wait it asks for), false when it
// ended, failed (logged) or cannot run any more.
bool Resume(const std::weak_ptr<HostState>& weakHost, const ScriptReference& coroutine,
            WaitRequest& request) {
    auto host = weakHost.lock();
    if (!host || !host->IsLive() || !coroutine.IsPresent()) return false;
    ResumeStep step{*host, coroutine, request, false, {}, {}};
    RunProtected(*host, [&step](lua_State* L) { ResumeProtected(L, step); });
    if (!step.failure.empty()) LogScriptFailure(step.failure, step.message);
    return step.yielded;
}

Routine Drive(std::weak_ptr<HostState> host, ScriptReference coroutine) {
    WaitRequest request;
    while (Resume(host, coroutine, request)) {
        switch (request.kind) {
            case WaitKind::Seconds:
                co_await WaitForSeconds(request.seconds);
                break;
            case WaitKind::FixedStep:
                co_await WaitForFixedUpdate{};
                break;
            case WaitKind::EndOfFrame:
                co_await WaitForEndOfFrame{};
                break;
            case WaitKind::Operation:
                co_await WaitFor(std::move(request.operation));
                break;
            case WaitKind::Frame:
            default:
                co_await NextFrame{};
                break;
        }
        request = {};
    }
}

// ZindleHost.Run(coroutine): starts the routine driving it on the bound behaviour; the routine
// id, 0 when it ended without waiting.
std::int64_t RunCoroutine(HostState& host, const ScriptReference& coroutine) {
    Behaviour* runner = host.waitRunner.Get();
    if (runner == nullptr) throw std::runtime_error("script coroutines have no object to run on");
    RoutineHandle handle = runner->StartRoutine(Drive(host.weak_from_this(), coroutine));
    return handle.IsRunning() ? static_cast<std::int64_t>(handle.id) : 0;
}

}  // namespace

Routine ScriptHost::WrapRoutine(ScriptFunction function) {
    CheckUsable();
    if (!function.IsPresent()) throw ScriptError("attempt to wrap an absent script function");
    ScriptReference coroutine;
    RunProtected(*state_, [&](lua_State* L) {
        lua_State* thread = lua_newthread(L);
        state_->PushReference(thread, function);
        coroutine = RefAccess::Make<ScriptReference>(state_->RefTop(L));
    });
    return Drive(state_, std::move(coroutine));
}

void InstallScriptRoutines(ScriptHost& host) {
    HostState* state = &host.State();
    host.Module(kEngineModule)
        .Class<AsyncOperation>("AsyncOperation")
        .ReadOnly("isDone", &AsyncOperation::IsDone)
        .ReadOnly("progress", &AsyncOperation::Progress);
    host.Module("ZindleHost")
        .Enum("WaitKind", {{"Frame", static_cast<int>(WaitKind::Frame)},
                           {"Seconds", static_cast<int>(WaitKind::Seconds)},
                           {"FixedStep", static_cast<int>(WaitKind::FixedStep)},
                           {"EndOfFrame", static_cast<int>(WaitKind::EndOfFrame)},
                           {"Operation", static_cast<int>(WaitKind::Operation)}})
        .Function("Run",
                  [state](ScriptReference coroutine) { return RunCoroutine(*state, coroutine); })
        .Function("Stop",
                  [state](std::int64_t id) {
                      if (Behaviour* runner = state->waitRunner.Get()) {
                          runner->StopRoutine(RoutineHandle{static_cast<std::uint64_t>(id)});
                      }
                  })
        .Function("IsOperation",
                  [](const ScriptValue& value) {
                      return !value.IsNil() &&
                             ScriptConvert<std::shared_ptr<AsyncOperation>>::Match(value) !=
                                 kNoMatch;
                  })
        .Function("LogError", [](const std::string& text) { LogScriptFailure(text); });
    RunProtected(*state, [](lua_State* L) {
        lua_getglobal(L, "ZindleHost");
        lua_pushcfunction(L, ScriptErrorHandler);
        lua_setfield(L, -2, "ErrorHandler");
    });
}

}  // namespace zindle::lua
