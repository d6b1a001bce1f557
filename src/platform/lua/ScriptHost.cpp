/*
 * Drives one Lua runtime from native code. The work that can raise a script error goes into a
 * lambda run by RunProtected, so the error leaves as a C++ exception instead of reaching Panic.
 * Calls that run or look up scripts first check the host is usable, then reclaim dropped
 * references, then enter the runtime. The shared HostState carries the runtime pointer, the file
 * reader, the hooks and the cache of found functions. Construction prepares the libraries and
 * bindings, Start runs the base script and its hooks, and Close runs the close hooks before
 * freeing the runtime.
 */
#include "platform/lua/ScriptHost.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/lua/HostState.h"

namespace zindle::lua {

namespace {

// Once this returns, Lua aborts the process, so the log entry is the last trace of the error.
int Panic(lua_State* L) {
    // Only reached by a bug: every native entry runs the runtime inside RunProtected.
    const std::string message = ErrorText(L, -1);
    Log::Failure({"unprotected script error: " + message, message, {}});
    return 0;
}

// Pushes the value at a dotted global name; false (nothing pushed) when a step is missing.
bool PushDotted(lua_State* L, const std::string& dottedName) {
    if (dottedName.empty()) return false;
    // The walk keeps exactly one value of its own on the stack: the table reached so far. Reading
    // a field may run an __index metamethod, which can raise, so callers stay inside RunProtected.
    lua_pushglobaltable(L);
    std::size_t start = 0;
    while (true) {
        std::size_t dot = dottedName.find('.', start);
        // For "Game.OnInitOK" the first dot is at 4, giving "Game"; then start is 5 and no dot is
        // found, so the oversized count is clipped and gives "OnInitOK".
        std::string step = dottedName.substr(start, dot - start);
        int type = lua_type(L, -1);
        // An empty step, as in "Game..x" or "Game.", fails here, and so does indexing a number,
        // string or nil.
        if (step.empty() || (type != LUA_TTABLE && type != LUA_TUSERDATA)) {
            lua_pop(L, 1);
            return false;
        }
        lua_getfield(L, -1, step.c_str());
        lua_remove(L, -2);
        // The last field is not tested: if it is absent, nil is on the stack and the result is
        // still true, so callers check the value's type themselves.
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// Held references live in the registry. Taking a block of them at the start and giving them back
// leaves the registry's array part that large; later references are reused from its free list, so
// the runtime finds them by index rather than by hashing, on every call of a held function.
void ReserveReferenceSlots(lua_State* L) {
    constexpr int kSlots = 2048;  // more than the game's bound members and held functions
    std::vector<int> refs;
    refs.reserve(kSlots);
    for (int i = 0; i < kSlots; ++i) {
        // True rather than nil, because luaL_ref gives nil a fixed reference and takes no slot for
        // it.
        lua_pushboolean(L, 1);
        refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
    // The registry's free list hands out the latest freed slot first, so freeing backwards makes
    // later references start again from the lowest index.
    for (auto ref = refs.rbegin(); ref != refs.rend(); ++ref) {
        luaL_unref(L, LUA_REGISTRYINDEX, *ref);
    }
}

}  // namespace

ScriptHost::ScriptHost() : state_(std::make_shared<HostState>()) {
    lua_State* L = luaL_newstate();
    if (L == nullptr) throw std::runtime_error("cannot create the script runtime");
    state_->L = L;
    state_->callMark = state_->ownerMark;
    *static_cast<HostState**>(lua_getextraspace(L)) = state_.get();
    lua_atpanic(L, Panic);
    state_->registry = std::make_unique<BindingRegistry>(*state_);
    try {
        RunProtected(*state_, [](lua_State* state) {
            ReserveReferenceSlots(state);
            luaL_openlibs(state);
            OpenNativeModules(state);
            OpenValueTypes(state);
            OpenBindingSupport(state);
            InstallScriptLoading(state);
            // The binding modules exist from the start, so scripts can test for them.
            for (const char* module : {kEngineModule, kEngineUIModule, kEventSystemsModule,
                                       kFrameworkModule, kTweenModule, kSkeletonModule}) {
                PushModuleTable(state, module);
                lua_pop(state, 1);
            }
        });
    } catch (...) {
        // The destructor does not run when a constructor throws, so the runtime has to be closed
        // here.
        lua_close(L);
        state_->L = nullptr;
        state_->callMark = nullptr;
        throw;
    }
    // Clears whatever setup left, so that the message handler pushed next lands in slot 1.
    lua_settop(L, 0);
    lua_pushcfunction(L, MessageHandler);  // resident: see HandlerAtFirstSlot
    InstallScriptRoutines(*this);
}

ScriptHost::~ScriptHost() {
    // Close throws off the owner thread or inside a script call, and a close hook may throw too;
    // an exception leaving a destructor would end the program.
    try {
        Close();
    } catch (const std::exception& error) {
        Log::Failure(
            {std::string("closing the script host failed: ") + error.what(), error.what(), {}});
    }
}

void ScriptHost::CheckUsable() const {
    state_->CheckUsable();
}

void ScriptHost::SetFileReader(FileReader reader) {
    CheckUsable();
    state_->reader = std::move(reader);
}

ScriptHost::FileReader ScriptHost::FolderReader(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& name) -> std::optional<std::string> {
        // "Logic/Game" is tried as it stands, then as "Logic/Game.lua"; the exact name wins when
        // both exist.
        for (const auto& candidate : {folder / name, folder / (name + ".lua")}) {
            std::ifstream in(candidate, std::ios::binary);
            // On some platforms a directory opens as a stream without error, hence the second
            // test.
            if (!in || std::filesystem::is_directory(candidate)) continue;
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
        return std::nullopt;
    };
}

void ScriptHost::Start() {
    CheckUsable();
    if (state_->started) return;
    DoFile(kBaseScript);
    // Set after the base script, so a failed Start can be tried again, and before the hooks, so a
    // hook that calls Start returns at once instead of recursing.
    state_->started = true;
    // Hooks may add hooks; index rather than iterate.
    for (std::size_t i = 0; i < state_->startHooks.size(); ++i) {
        auto hook = state_->startHooks[i];
        hook();
    }
}

bool ScriptHost::IsStarted() const {
    return state_->started;
}

void ScriptHost::AddStartHook(std::function<void()> hook) {
    CheckUsable();
    if (state_->started) {
        hook();
        return;
    }
    state_->startHooks.push_back(std::move(hook));
}

void ScriptHost::AddCloseHook(std::function<void()> hook) {
    CheckUsable();
    state_->closeHooks.push_back(std::move(hook));
}

void ScriptHost::DoFile(const std::string& name) {
    CheckUsable();
    state_->Reclaim();
    std::optional<std::string> source;
    if (state_->reader) source = state_->reader(name);
    if (!source) throw ScriptError("cannot open " + name + ": No such file or directory");
    // The "@" marks the name as a file's, so messages begin "Logic/Game:12:" without the mark.
    std::string chunkName = "@" + name;
    RunProtected(*state_, [&](lua_State* L) {
        if (luaL_loadbuffer(L, source->data(), source->size(), chunkName.c_str()) != LUA_OK) {
            // A failed load leaves its message on top of the stack, and lua_error raises that
            // value.
            lua_error(L);
        }
        lua_call(L, 0, 0);
    });
}

std::vector<ScriptValue> ScriptHost::DoString(std::string_view code, const std::string& chunkName) {
    CheckUsable();
    state_->Reclaim();
    std::vector<ScriptValue> results;
    // The "=" makes Lua use the rest of the name verbatim in messages.
    std::string name = "=" + chunkName;
    RunProtected(*state_, [&](lua_State* L) {
        int base = lua_gettop(L);
        if (luaL_loadbuffer(L, code.data(), code.size(), name.c_str()) != LUA_OK) lua_error(L);
        lua_call(L, 0, LUA_MULTRET);
        // Results lie above the old top: with base 1, "return 5, 6" fills slots 2 and 3.
        for (int i = base + 1; i <= lua_gettop(L); ++i) results.push_back(ReadValue(L, i));
    });
    return results;
}

ScriptFunction ScriptHost::FindFunction(const std::string& dottedName) {
    CheckUsable();
    state_->Reclaim();
    auto& cache = state_->functions;
    auto cached = cache.find(dottedName);
    ScriptFunction found;
    RunProtected(*state_, [&](lua_State* L) {
        if (!PushDotted(L, dottedName) || !lua_isfunction(L, -1)) return;
        if (cached != cache.end() && cached->second.IsPresent()) {
            state_->PushReference(L, cached->second);
            // Compares identity. If a script has assigned a new function to the name since the
            // last lookup, the test fails and a fresh reference is made below.
            bool same = lua_rawequal(L, -1, -2);
            lua_pop(L, 1);
            if (same) {
                found = cached->second;
                return;
            }
        }
        found = RefAccess::Make<ScriptFunction>(state_->RefTop(L));
    });
    if (!found) {
        // A name that no longer leads to a function must not keep the old one alive through the
        // cache.
        if (cached != cache.end()) cache.erase(cached);
        Log::Warning("Lua function " + dottedName + " not exists");
        return {};
    }
    cache[dottedName] = found;
    return found;
}

ScriptValue ScriptHost::GetGlobal(const std::string& dottedName) {
    CheckUsable();
    ScriptValue value;
    RunProtected(*state_, [&](lua_State* L) {
        if (PushDotted(L, dottedName)) value = ReadValue(L, -1);
    });
    return value;
}

void ScriptHost::SetGlobal(const std::string& name, const ScriptValue& value) {
    CheckUsable();
    RunProtected(*state_, [&](lua_State* L) {
        // The name is not split at dots here, unlike in GetGlobal: "a.b" sets one global with that
        // literal name.
        PushValue(L, value);
        lua_setglobal(L, name.c_str());
    });
}

ModuleBuilder ScriptHost::Module(const std::string& name) {
    CheckUsable();
    return ModuleBuilder(*state_->registry, name);
}

const BindingRegistry& ScriptHost::Bindings() const {
    return *state_->registry;
}

void ScriptHost::BindWaits(Handle<Behaviour> runner) {
    CheckUsable();
    state_->waitRunner = std::move(runner);
}

void ScriptHost::Collect() {
    CheckUsable();
    // Reclaiming first lets this same cycle free the objects that only dropped references were
    // holding.
    state_->Reclaim();
    RunProtected(*state_, [](lua_State* L) { lua_gc(L, LUA_GCCOLLECT); });
}

void ScriptHost::ReclaimDropped() {
    CheckUsable();
    state_->Reclaim();
}

std::size_t ScriptHost::PendingDrops() const {
    return state_->PendingDrops();
}

std::size_t ScriptHost::HeldReferences() const {
    return state_->held;
}

int ScriptHost::StackDepth() const {
    CheckUsable();
    lua_State* L = state_->L;
    // With only the resident handler on the stack the top is 1, and the result is 0.
    return lua_gettop(L) - (HandlerAtFirstSlot(L) ? 1 : 0);
}

void ScriptHost::Close() {
    if (state_->L == nullptr) return;
    if (!state_->OnOwnerThread()) throw std::logic_error("the script host is used off its thread");
    // Closing now would free the runtime under the script frames that are still running.
    if (state_->callDepth > 0) {
        throw std::logic_error("the script host cannot close from inside a script call");
    }
    // Moved out first, so a hook that calls AddCloseHook does not change the list being walked.
    auto hooks = std::move(state_->closeHooks);
    for (auto& hook : hooks) hook();
    // The cached references are released while the runtime still exists.
    state_->functions.clear();
    // The state is marked before lua_close because that call runs the remaining finalizers, which
    // may enter native code.
    state_->closing = true;
    state_->callMark = nullptr;
    state_->StopAcceptingDrops();
    lua_close(state_->L);
    state_->L = nullptr;
    state_->held = 0;
}

bool ScriptHost::IsOpen() const {
    return state_->L != nullptr;
}

bool ScriptHost::InScriptCall() const {
    return state_->callDepth > 0;
}

}  // namespace zindle::lua
