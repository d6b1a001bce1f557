/*
 * Stops Lua scripts at breakpoints, steps, pauses and errors, using a line hook that is set only
 * while a breakpoint or step needs it. OnLine, OnError and OnRoutineError decide whether to stop
 * and call Hold, which blocks there and serves the listener until a resume request or Reset clears
 * the holding flag. Meanwhile stop_ keeps the frames and references the client may ask about, and
 * without it the inspection methods throw. Hooks belong to single coroutines, so the script's
 * coroutine.resume and coroutine.wrap are wrapped to bring each one up to date before it runs.
 */
#include "platform/lua/debug/DebugEngine.h"

#include <algorithm>
#include <cstdio>

#include "platform/lua/HostState.h"
#include "platform/lua/debug/ScriptPaths.h"
#include "platform/scene/Engine.h"

namespace zindle::lua {

namespace {

// Registry keys (their addresses): the values a stop hands out references to, and the thread a
// step began in, kept alive while the step is pending.
const char kStopValuesKey = 0;
const char kStepThreadKey = 0;

// Counted in bytes: a string of 2500 shows its first 2000 followed by three dots.
constexpr std::size_t kMaxShownText = 2000;

// The engine's debugger, for the script hosts made in that engine.
struct EngineDebugger {
    DebugEngine* debugger = nullptr;
};

void DebugHook(lua_State* L, lua_Debug* event) {
    if (DebugEngine* debugger = StateOf(L).debugger) {
        debugger->OnLine(L, event);
    } else {
        // Detach clears the main thread's hook only; a coroutine that still carries one drops it
        // here at its next line.
        lua_sethook(L, nullptr, 0, 0);
    }
}

void ApplyHook(lua_State* thread, int mask) {
    // Another tool's hook (the scripts' Profiler while it runs) is left alone: breakpoints
    // hold again once it is gone (DebugEngine::Rearm).
    const lua_Hook current = lua_gethook(thread);
    if (current != nullptr && current != DebugHook) return;
    if (lua_gethookmask(thread) == mask) return;
    lua_sethook(thread, mask != 0 ? DebugHook : nullptr, mask, 0);
}

int Depth(lua_State* L) {
    lua_Debug event;
    int level = 0;
    while (lua_getstack(L, level, &event)) ++level;
    return level;
}

bool HasYieldedOrEnded(lua_State* thread) {
    lua_Debug event;
    const int status = lua_status(thread);
    // LUA_OK covers a thread that runs, one waiting for a coroutine it resumed, and one that has
    // finished; only the last of these has no frame at level 0.
    return status != LUA_OK || !lua_getstack(thread, 0, &event);
}

// Coroutines keep their own hooks: every resume from a script first gives the debugger the
// coroutine, so that it carries the hook the debugger wants now.
int ResumeWithHook(lua_State* L) {
    if (lua_State* thread = lua_tothread(L, 1)) {
        if (DebugEngine* debugger = StateOf(L).debugger) debugger->OnResume(thread);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    // With the original put under the arguments, resume(co, a) stands as three values, so the call
    // passes 3 - 1 = 2 arguments, and all results go back.
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// A function made by coroutine.wrap, with its coroutine (the original's first upvalue).
int CallWrappedWithHook(lua_State* L) {
    if (lua_State* thread = lua_tothread(L, lua_upvalueindex(2))) {
        if (DebugEngine* debugger = StateOf(L).debugger) debugger->OnResume(thread);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int WrapWithHook(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    // Nil keeps the closure's two upvalues in place when there is none to read;
    // CallWrappedWithHook then finds no thread and simply calls on.
    if (lua_getupvalue(L, -1, 1) == nullptr) lua_pushnil(L);
    lua_pushcclosure(L, CallWrappedWithHook, 2);
    return 1;
}

// Separate so that SafeToString can run it under lua_pcall: a __tostring may raise, or return
// something other than a string, which raises too.
int ToStringOfFirst(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    return 1;
}

// tostring() of the value on top, metamethods included; empty when it fails.
std::string SafeToString(lua_State* W) {
    lua_pushcfunction(W, ToStringOfFirst);
    lua_pushvalue(W, -2);
    if (lua_pcall(W, 1, 1, 0) != LUA_OK) {
        lua_pop(W, 1);
        return {};
    }
    std::size_t size = 0;
    const char* text = lua_tolstring(W, -1, &size);
    std::string out(text != nullptr ? text : "", text != nullptr ? size : 0);
    lua_pop(W, 1);
    return out;
}

std::string Shortened(std::string text) {
    if (text.size() > kMaxShownText) text = text.substr(0, kMaxShownText) + "...";
    return text;
}

std::string MemberName(lua_State* W, int index) {
    switch (lua_type(W, index)) {
        case LUA_TSTRING:
            return lua_tostring(W, index);
        case LUA_TNUMBER: {
            // lua_tostring turns a number into a string in place, which would confuse lua_next if
            // done to the key itself, so a copy is converted.
            lua_pushvalue(W, index);
            std::string text = lua_tostring(W, -1);
            lua_pop(W, 1);
            return "[" + text + "]";
        }
        case LUA_TBOOLEAN:
            return lua_toboolean(W, index) ? "[true]" : "[false]";
        default:
            return std::string("[") + luaL_typename(W, index) + "]";
    }
}

// Table members in reading order: array slots by number, then the rest by name.
bool MemberBefore(const std::pair<std::pair<int, lua_Integer>, DebugVariable>& a,
                  const std::pair<std::pair<int, lua_Integer>, DebugVariable>& b) {
    // Integer keys carry (0, key) and others (1, 0): keys 10, 2, b and a come out as [2], [10], a,
    // b, where plain name order would put [10] before [2].
    if (a.first != b.first) return a.first < b.first;
    return a.second.name < b.second.name;
}

}  // namespace

struct DebugEngine::Stopped {
    /// The thread running now, whose stack holds the debugger's values.
    lua_State* work = nullptr;
    /// The thread whose frames the stop shows (a failed routine's differs from `work`).
    lua_State* thread = nullptr;
    int level = 0;
    // A frame's id is its index plus 1. An entry with a null thread is a label between two stacks.
    std::vector<Frame> frames;
    // A reference number is the index plus 1 and is good for this stop only.
    std::vector<Reference> references;
    int values = 0;
    bool holding = true;
};

DebugEngine::DebugEngine(Listener& listener) : listener_(listener) {}

DebugEngine::~DebugEngine() {
    Detach();
}

void DebugEngine::InstallIn(Engine& engine) {
    engine.SetService(std::make_unique<EngineDebugger>(EngineDebugger{this}));
}

void DebugEngine::AttachToEngineDebugger(ScriptHost& host) {
    if (!Engine::HasCurrent() || !Engine::Current().HasService<EngineDebugger>()) return;
    Engine::Current().Service<EngineDebugger>().debugger->Attach(host);
}

void DebugEngine::Attach(ScriptHost& host) {
    Detach();
    HostState& state = host.State();
    state.CheckUsable();
    state_ = &state;
    state.debugger = this;
    HostState* attached = &state;
    // Goes through the state and does not capture this, since the debugger may be detached or gone
    // when the host closes.
    host.AddCloseHook([attached] {
        if (attached->debugger != nullptr) attached->debugger->Detach();
    });
    InstallResumeWrappers();
    UpdateHook();
}

void DebugEngine::Detach() {
    if (state_ == nullptr) return;
    if (state_->IsLive()) lua_sethook(state_->L, nullptr, 0, 0);
    state_->debugger = nullptr;
    state_ = nullptr;
    stepThread_ = nullptr;
    // Over and Out compare with a thread of the old state and cannot go on; Pause and In wait for
    // any line and so carry over to the next host.
    if (step_ == Step::Over || step_ == Step::Out) step_ = Step::None;
}

void DebugEngine::InstallResumeWrappers() {
    // Has to come before scripts run: one that has copied coroutine.resume into a local keeps the
    // unwrapped function.
    RunProtected(*state_, [](lua_State* L) {
        lua_getglobal(L, "coroutine");
        if (!lua_istable(L, -1)) return;
        lua_getfield(L, -1, "resume");
        lua_pushcclosure(L, ResumeWithHook, 1);
        lua_setfield(L, -2, "resume");
        lua_getfield(L, -1, "wrap");
        lua_pushcclosure(L, WrapWithHook, 1);
        lua_setfield(L, -2, "wrap");
    });
}

int DebugEngine::HookMask() const {
    // 0 with nothing to wait for, so scripts run without the cost of a hook.
    return !breakpoints_.empty() || step_ != Step::None ? LUA_MASKLINE : 0;
}

void DebugEngine::UpdateHook() {
    if (state_ == nullptr || !state_->IsLive()) return;
    ApplyHook(state_->L, HookMask());
    // The held thread can be a coroutine with its own hook. A status above LUA_YIELD means it died
    // of an error and runs no more lines.
    if (stop_ && lua_status(stop_->thread) <= LUA_YIELD) ApplyHook(stop_->thread, HookMask());
}

void DebugEngine::Rearm() {
    if (!stop_) UpdateHook();
}

void DebugEngine::SetBreakpoints(const std::string& script, const std::vector<int>& lines) {
    if (lines.empty()) {
        // The entry goes altogether because HookMask takes a map that is not empty as a reason to
        // keep the hook.
        breakpoints_.erase(script);
    } else {
        breakpoints_[script] = std::set<int>(lines.begin(), lines.end());
    }
    // Built anew from all scripts: with a.lua at 3 and 7 and b.lua at 7, dropping b.lua must leave
    // 7 in the set.
    breakLines_.clear();
    for (const auto& [name, set] : breakpoints_) breakLines_.insert(set.begin(), set.end());
    UpdateHook();
}

void DebugEngine::Pause() {
    if (stop_) return;
    step_ = Step::Pause;
    UpdateHook();
}

void DebugEngine::Reset() {
    breakpoints_.clear();
    breakLines_.clear();
    step_ = Step::None;
    stepThread_ = nullptr;
    if (stop_) stop_->holding = false;
    UpdateHook();
}

void DebugEngine::OnLine(lua_State* L, lua_Debug* event) {
    // Evaluate and __tostring run Lua during a stop, and their lines must not begin another.
    if (stop_) return;
    // Reached by a coroutine hooked earlier, as UpdateHook changes only the main and the held
    // thread.
    if (HookMask() == 0) {
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    switch (step_) {
        case Step::Pause:
            Hold(L, L, 0, {"pause", ""});
            return;
        case Step::In:
            Hold(L, L, 0, {"step", ""});
            return;
        case Step::Over:
        case Step::Out: {
            bool done = stepThread_ == nullptr;
            if (L == stepThread_) {
                const int depth = Depth(L);
                // Begun at depth 3, a call runs at 4 and is passed over; Over ends at 3 or less,
                // Out at 2 or less.
                done = step_ == Step::Over ? depth <= stepDepth_ : depth < stepDepth_;
            } else if (stepThread_ != nullptr) {
                // If the stepped coroutine has given up control, the step ends in whoever runs
                // now; if it only resumed this one, the step goes on until control is back.
                done = HasYieldedOrEnded(stepThread_);
            }
            if (done) {
                Hold(L, L, 0, {"step", ""});
                return;
            }
            break;
        }
        case Step::None:
            break;
    }
    // Line numbers are tested first, as they cost little; the source is looked up only when some
    // script has a breakpoint at this number. An unfinished step comes through here too, so
    // breakpoints still hold while it runs.
    if (!breakLines_.contains(event->currentline) || !lua_getinfo(L, "S", event)) return;
    const auto found = breakpoints_.find(ScriptPaths::ScriptOfChunk(event->source));
    if (found != breakpoints_.end() && found->second.contains(event->currentline)) {
        Hold(L, L, 0, {"breakpoint", ""});
    }
}

void DebugEngine::OnResume(lua_State* thread) {
    // A new coroutine copies its creator's hook but misses later changes, hence the update at each
    // resume.
    if (lua_status(thread) <= LUA_YIELD) ApplyHook(thread, HookMask());
}

void DebugEngine::OnError(lua_State* L, int level) {
    if (!stopOnErrors_ || stop_) return;
    Hold(L, L, level, {"exception", ErrorText(L, -1)});
}

void DebugEngine::OnRoutineError(lua_State* L, lua_State* thread) {
    if (!stopOnErrors_ || stop_) return;
    // A failed coroutine keeps its frames, so they are read from thread, while L, which still
    // runs, holds the values.
    Hold(L, thread, 0, {"exception", ErrorText(thread, -1)});
}

void DebugEngine::Hold(lua_State* work, lua_State* thread, int level, DebugStop stop) {
    if (!lua_checkstack(work, LUA_MINSTACK)) return;
    auto stopped = std::make_unique<Stopped>();
    stopped->work = work;
    stopped->thread = thread;
    stopped->level = level;
    lua_Debug event;
    for (int at = level; lua_getstack(thread, at, &event); ++at) {
        stopped->frames.push_back({thread, at});
    }
    if (thread != state_->L) {
        stopped->frames.push_back({nullptr, 0});  // where the routine was resumed from
        for (int at = 0; lua_getstack(state_->L, at, &event); ++at) {
            stopped->frames.push_back({state_->L, at});
        }
    }
    // Tables given to the client are kept here, so the collector cannot free them while their
    // references are in use.
    lua_newtable(work);
    lua_rawsetp(work, LUA_REGISTRYINDEX, &kStopValuesKey);
    lua_pushnil(work);
    lua_rawsetp(work, LUA_REGISTRYINDEX, &kStepThreadKey);
    step_ = Step::None;
    stepThread_ = nullptr;
    stop_ = std::move(stopped);
    listener_.Stopped(stop);
    while (stop_->holding) {
        // With no client Serve returns false, and Reset clears the flag so the game is not left
        // hanging.
        if (!listener_.Serve()) Reset();
    }
    lua_pushnil(work);
    lua_rawsetp(work, LUA_REGISTRYINDEX, &kStopValuesKey);
    // Needs stop_ to reach the held coroutine's hook, so it comes before the reset.
    UpdateHook();
    stop_.reset();
}

// The one check behind requests for a held script; AddReference, ListFrame, ListTable and Describe
// use stop_ directly because their callers have been through it.
const DebugEngine::Stopped& DebugEngine::Current() const {
    if (!stop_) throw DebugRequestError("the game is running; pause it first");
    return *stop_;
}

DebugEngine::Stopped& DebugEngine::Current() {
    if (!stop_) throw DebugRequestError("the game is running; pause it first");
    return *stop_;
}

void DebugEngine::Continue() {
    Resume(Step::None);
}

void DebugEngine::StepIn() {
    Resume(Step::In);
}

void DebugEngine::StepOver() {
    Resume(Step::Over);
}

void DebugEngine::StepOut() {
    Resume(Step::Out);
}

void DebugEngine::Resume(Step step) {
    Stopped& stopped = Current();
    step_ = step;
    if (step == Step::Over || step == Step::Out) {
        if (lua_status(stopped.thread) > LUA_YIELD) {
            step_ = Step::In;  // a failed routine runs no further: the next line anywhere
        } else {
            stepThread_ = stopped.thread;
            // The depth of the frame shown on top: with 5 frames and level 2 it is 3, as if the
            // two newest were gone.
            stepDepth_ = Depth(stopped.thread) - stopped.level;
            lua_pushthread(stopped.thread);
            // The registry is written from work, so the thread value is moved to its stack first;
            // once stored, the thread cannot be collected while stepThread_ points at it.
            if (stopped.thread != stopped.work) lua_xmove(stopped.thread, stopped.work, 1);
            lua_rawsetp(stopped.work, LUA_REGISTRYINDEX, &kStepThreadKey);
        }
    }
    stopped.holding = false;
}

std::vector<DebugFrame> DebugEngine::StackTrace() const {
    const Stopped& stopped = Current();
    std::vector<DebugFrame> frames;
    for (std::size_t i = 0; i < stopped.frames.size(); ++i) {
        const Frame& frame = stopped.frames[i];
        DebugFrame shown;
        shown.id = static_cast<int>(i) + 1;
        lua_Debug event;
        if (frame.thread == nullptr || !lua_getstack(frame.thread, frame.level, &event)) {
            shown.name = "routine resumed from";
            shown.label = true;
            frames.push_back(std::move(shown));
            continue;
        }
        lua_getinfo(frame.thread, "nSl", &event);
        const std::string what = event.what != nullptr ? event.what : "";
        shown.script = ScriptPaths::ScriptOfChunk(event.source != nullptr ? event.source : "");
        if (event.name != nullptr) {
            shown.name = event.name;
        } else if (what == "main") {
            shown.name = "main chunk";
        } else if (!shown.script.empty()) {
            // Called from native code, which gives no name: where it is defined.
            shown.name =
                "function <" + shown.script + ":" + std::to_string(event.linedefined) + ">";
        } else {
            shown.name = "?";
        }
        if (what == "C") shown.name = "[C] " + shown.name;
        // Lua gives -1 for a C function, which is shown as 0.
        shown.line = std::max(event.currentline, 0);
        frames.push_back(std::move(shown));
    }
    return frames;
}

DebugScopes DebugEngine::Scopes(int frameId) {
    Stopped& stopped = Current();
    if (frameId < 1 || frameId > static_cast<int>(stopped.frames.size()) ||
        stopped.frames[frameId - 1].thread == nullptr) {
        throw DebugRequestError("no frame " + std::to_string(frameId));
    }
    DebugScopes scopes;
    scopes.locals = AddReference({Reference::Kind::Locals, frameId - 1});
    scopes.upvalues = AddReference({Reference::Kind::Upvalues, frameId - 1});
    return scopes;
}

int DebugEngine::AddReference(Reference reference) {
    stop_->references.push_back(reference);
    // Counting from 1 leaves 0 for a value with nothing to open.
    return static_cast<int>(stop_->references.size());
}

std::vector<DebugVariable> DebugEngine::Variables(int reference) {
    Stopped& stopped = Current();
    if (reference < 1 || reference > static_cast<int>(stopped.references.size())) {
        throw DebugRequestError("no variables reference " + std::to_string(reference));
    }
    // A copy, because describing members adds references and may move the vector's storage.
    const Reference found = stopped.references[reference - 1];
    std::vector<DebugVariable> out;
    if (!lua_checkstack(stopped.work, LUA_MINSTACK)) return out;
    if (found.kind == Reference::Kind::Value) {
        ListTable(found.index, out);
    } else {
        ListFrame(found, out);
    }
    return out;
}

void DebugEngine::ListFrame(const Reference& reference, std::vector<DebugVariable>& out) {
    lua_State* W = stop_->work;
    const Frame frame = stop_->frames[reference.index];
    lua_Debug event;
    if (!lua_getstack(frame.thread, frame.level, &event)) return;
    if (reference.kind == Reference::Kind::Locals) {
        for (int n = 1; out.size() < kMaxMembers; ++n) {
            // lua_getlocal pushes onto the frame's own thread, which needs a free slot before the
            // value is moved to W.
            if (frame.thread != W && !lua_checkstack(frame.thread, 1)) break;
            const char* name = lua_getlocal(frame.thread, &event, n);
            if (name == nullptr) break;
            if (frame.thread != W) lua_xmove(frame.thread, W, 1);
            if (name[0] == '(') {  // the runtime's own temporaries
                lua_pop(W, 1);
                continue;
            }
            out.push_back(Describe(name));
        }
        return;
    }
    if (frame.thread != W && !lua_checkstack(frame.thread, 1)) return;
    lua_getinfo(frame.thread, "f", &event);
    if (frame.thread != W) lua_xmove(frame.thread, W, 1);
    for (int n = 1; out.size() < kMaxMembers; ++n) {
        const char* name = lua_getupvalue(W, -1, n);
        if (name == nullptr) break;
        // Upvalues of C functions have empty names and show as ?1, ?2.
        out.push_back(Describe(name[0] != '\0' ? name : "?" + std::to_string(n)));
    }
    lua_pop(W, 1);
}

void DebugEngine::ListTable(int slot, std::vector<DebugVariable>& out) {
    lua_State* W = stop_->work;
    lua_rawgetp(W, LUA_REGISTRYINDEX, &kStopValuesKey);
    lua_rawgeti(W, -1, slot);
    std::vector<std::pair<std::pair<int, lua_Integer>, DebugVariable>> members;
    if (lua_istable(W, -1)) {
        lua_pushnil(W);
        // The limit is tested before lua_next, so a full list leaves a key on the stack and a
        // finished table leaves none.
        while (members.size() < kMaxMembers && lua_next(W, -2) != 0) {
            const bool number = lua_isinteger(W, -2);
            const lua_Integer index = number ? lua_tointeger(W, -2) : 0;
            members.push_back({{number ? 0 : 1, index}, Describe(MemberName(W, -2))});
        }
        if (members.size() >= kMaxMembers) lua_pop(W, 1);  // the key lua_next left
    }
    lua_pop(W, 2);
    std::sort(members.begin(), members.end(), MemberBefore);
    for (auto& member : members) out.push_back(std::move(member.second));
}

// Describes the value on top of W and pops it; the callers rely on the pop.
DebugVariable DebugEngine::Describe(const std::string& name) {
    lua_State* W = stop_->work;
    DebugVariable shown;
    shown.name = name;
    shown.type = luaL_typename(W, -1);
    switch (lua_type(W, -1)) {
        case LUA_TSTRING:
            shown.value = "\"" + Shortened(lua_tostring(W, -1)) + "\"";
            break;
        case LUA_TTABLE: {
            // A value type (a vector, a colour) shows as its own tostring says.
            const bool custom = luaL_getmetafield(W, -1, "__tostring") != LUA_TNIL;
            if (custom) lua_pop(W, 1);
            shown.value = custom ? Shortened(SafeToString(W)) : "";
            if (shown.value.empty()) shown.value = "table";
            lua_rawgetp(W, LUA_REGISTRYINDEX, &kStopValuesKey);
            lua_pushvalue(W, -2);
            lua_rawseti(W, -2, ++stop_->values);
            lua_pop(W, 1);
            // Refers to the slot just filled; the third table of a stop has slot 3, whatever its
            // reference number.
            shown.reference = AddReference({Reference::Kind::Value, stop_->values});
            break;
        }
        case LUA_TUSERDATA: {
            // A bound object shows as its class.
            if (ObjectRef* object = ToProxy(W, -1)) shown.type = object->cls->name;
            shown.value = Shortened(SafeToString(W));
            if (shown.value.empty()) shown.value = shown.type;
            break;
        }
        case LUA_TFUNCTION: {
            lua_Debug event;
            lua_pushvalue(W, -1);
            lua_getinfo(W, ">S", &event);
            const std::string script = ScriptPaths::ScriptOfChunk(event.source);
            shown.value = script.empty() ? "function"
                                         : "function (" + script + ":" +
                                               std::to_string(event.linedefined) + ")";
            break;
        }
        case LUA_TTHREAD: {
            lua_State* thread = lua_tothread(W, -1);
            lua_Debug event;
            const int status = lua_status(thread);
            shown.type = "routine";
            // A coroutine waiting for one it resumed has status LUA_OK and a frame, and counts as
            // running.
            if (thread == W || (status == LUA_OK && lua_getstack(thread, 0, &event))) {
                shown.value = "routine (running)";
            } else {
                shown.value = status == LUA_YIELD ? "routine (suspended)" : "routine (dead)";
            }
            break;
        }
        default:
            shown.value = SafeToString(W);
            break;
    }
    lua_pop(W, 1);
    return shown;
}

DebugVariable DebugEngine::Evaluate(const std::string& expression, int frameId) {
    Stopped& stopped = Current();
    lua_State* W = stopped.work;
    // 0 is allowed and means the globals alone; a label's id is refused.
    if (frameId < 0 || frameId > static_cast<int>(stopped.frames.size()) ||
        (frameId > 0 && stopped.frames[frameId - 1].thread == nullptr)) {
        throw DebugRequestError("no frame " + std::to_string(frameId));
    }
    if (!lua_checkstack(W, LUA_MINSTACK)) throw DebugRequestError("no room on the stack");
    const std::string asExpression = "return " + expression;
    // Tried as an expression first: x + 1 gives its value, while x = 5 fails to compile after
    // return and is then loaded as it stands. If both fail, the message is that of the second
    // attempt.
    if (luaL_loadbuffer(W, asExpression.data(), asExpression.size(), "=evaluate") != LUA_OK) {
        lua_pop(W, 1);
        if (luaL_loadbuffer(W, expression.data(), expression.size(), "=evaluate") != LUA_OK) {
            std::string message = ErrorText(W, -1);
            lua_pop(W, 1);
            throw DebugRequestError(message);
        }
    }
    // The chunk's environment: the frame's upvalues, then its locals (later ones shadow), over
    // its _ENV or the globals. Assigning to a local or upvalue changes only this copy.
    lua_newtable(W);
    lua_createtable(W, 0, 1);
    // From here the stack holds chunk, environment, metatable and globals, and the negative
    // indices below count from this order.
    lua_pushglobaltable(W);
    if (frameId > 0) {
        const Frame frame = stopped.frames[frameId - 1];
        lua_Debug event;
        if (lua_getstack(frame.thread, frame.level, &event)) {
            if (frame.thread == W || lua_checkstack(frame.thread, 1)) {
                lua_getinfo(frame.thread, "f", &event);
                if (frame.thread != W) lua_xmove(frame.thread, W, 1);
                for (int n = 1;; ++n) {
                    const char* name = lua_getupvalue(W, -1, n);
                    if (name == nullptr) break;
                    if (std::string_view(name) == "_ENV") {
                        lua_replace(W, -3);  // the globals the frame sees
                    } else if (name[0] != '\0') {
                        // With the frame's function and the value on top, the environment is fifth
                        // from the top.
                        lua_setfield(W, -5, name);
                    } else {
                        lua_pop(W, 1);
                    }
                }
                lua_pop(W, 1);
            }
            for (int n = 1;; ++n) {
                if (frame.thread != W && !lua_checkstack(frame.thread, 1)) break;
                const char* name = lua_getlocal(frame.thread, &event, n);
                if (name == nullptr) break;
                if (frame.thread != W) lua_xmove(frame.thread, W, 1);
                if (name[0] == '(') {
                    lua_pop(W, 1);
                } else {
                    lua_setfield(W, -4, name);
                }
            }
        }
    }
    // Names that are no local or upvalue read and write the globals the frame sees.
    lua_pushvalue(W, -1);
    lua_setfield(W, -3, "__newindex");
    lua_setfield(W, -2, "__index");
    lua_setmetatable(W, -2);
    // A loaded chunk has its _ENV as first upvalue; setting it pops the table, and when there is
    // none the pop is done by hand.
    if (lua_setupvalue(W, -2, 1) == nullptr) lua_pop(W, 1);
    // One result is asked for, so a statement, which returns none, yields nil.
    if (lua_pcall(W, 0, 1, 0) != LUA_OK) {
        std::string message = ErrorText(W, -1);
        lua_pop(W, 1);
        throw DebugRequestError(message);
    }
    return Describe("result");
}

}  // namespace zindle::lua
