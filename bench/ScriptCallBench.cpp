// Calls across the script boundary through the host, each beside the same work done with the
// bare Lua C API. "allocs" counts the native allocations of one call.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Component.h"

namespace {

constexpr const char* kScript = "function Add(a, b) return a + b end";
// Script-side loops run this many calls per benchmark iteration; bench/run divides by "batch".
constexpr int kBatch = 1000;

// The host's calls install this handler too: the error handling on both sides is the same.
int Traceback(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

/// Counts the allocations made between construction and Report, per benchmark iteration.
class AllocationProbe {
  public:
    explicit AllocationProbe(benchmark::State& state)
        : state_(state), start_(bench::AllocationCount()) {}
    void Report(int callsPerIteration) {
        double calls = static_cast<double>(state_.iterations()) * callsPerIteration;
        state_.counters["allocs"] = static_cast<double>(bench::AllocationCount() - start_) / calls;
        state_.counters["batch"] = callsPerIteration;
    }

  private:
    benchmark::State& state_;
    std::size_t start_;
};

lua_State* BareState() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kScript);
    return L;
}

void BareLuaCallNoResult(benchmark::State& state) {
    lua_State* L = BareState();
    lua_getglobal(L, "Add");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_pushcfunction(L, Traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
        lua_pcall(L, 2, 0, -4);
        lua_pop(L, 1);
    }
    state.counters["batch"] = 1;
    lua_close(L);
}
BENCHMARK(BareLuaCallNoResult);

void BareLuaCall(benchmark::State& state) {
    lua_State* L = BareState();
    lua_getglobal(L, "Add");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_Integer total = 0;
    for (auto _ : state) {
        lua_pushcfunction(L, Traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
        lua_pcall(L, 2, 1, -4);
        total += lua_tointeger(L, -1);
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(total);
    state.counters["batch"] = 1;
    lua_close(L);
}
BENCHMARK(BareLuaCall);

void HostScriptFunctionCallNoResult(benchmark::State& state) {
    zindle::lua::ScriptHost host;
    host.DoString(kScript, "bench");
    auto add = host.FindFunction("Add");
    AllocationProbe probe(state);
    for (auto _ : state) add.Call(2, 3);
    probe.Report(1);
}
BENCHMARK(HostScriptFunctionCallNoResult);

void HostScriptFunctionCall(benchmark::State& state) {
    zindle::lua::ScriptHost host;
    host.DoString(kScript, "bench");
    auto add = host.FindFunction("Add");
    std::int64_t total = 0;
    AllocationProbe probe(state);
    for (auto _ : state) total += add.CallFor<std::int64_t>(2, 3);
    probe.Report(1);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(HostScriptFunctionCall);

// The same, taking every result as a list (which is allocated per call).
void HostScriptFunctionCallForResults(benchmark::State& state) {
    zindle::lua::ScriptHost host;
    host.DoString(kScript, "bench");
    auto add = host.FindFunction("Add");
    std::int64_t total = 0;
    AllocationProbe probe(state);
    for (auto _ : state) {
        auto results = add.CallForResults(2, 3);
        total += results->front().AsInteger();
    }
    probe.Report(1);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(HostScriptFunctionCallForResults);

// Script to native: a method taking two integers and returning their sum, called on a native
// object. The bare side is a userdata whose metatable indexes a table holding the C function.

constexpr const char* kLoops = R"(
function MethodLoop(n)
    local object, sum = mover, 0
    for i = 1, n do sum = sum + object:Add(2, 3) end
    return sum
end
function PropertyLoop(n)
    local object, sum = mover, 0.0
    for i = 1, n do sum = sum + object.speed end
    return sum
end
)";

int BareAdd(lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 2) + luaL_checkinteger(L, 3));
    return 1;
}

void BareCFunctionFromScript(benchmark::State& state) {
    lua_State* L = BareState();
    luaL_dostring(L, kLoops);
    lua_newuserdatauv(L, sizeof(double), 0);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, BareAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "mover");
    lua_getglobal(L, "MethodLoop");
    const int loop = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_Integer total = 0;
    for (auto _ : state) {
        lua_pushcfunction(L, Traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        lua_pushinteger(L, kBatch);
        lua_pcall(L, 1, 1, -3);
        total += lua_tointeger(L, -1);
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(total);
    state.counters["batch"] = kBatch;
    lua_close(L);
}
BENCHMARK(BareCFunctionFromScript);

struct Mover : zindle::Component {
    std::int64_t Add(std::int64_t a, std::int64_t b) const { return a + b; }
    float speed = 2.5f;
};

/// A host with Mover bound and one Mover in the global "mover".
struct MoverHost {
    MoverHost() {
        host.Module(zindle::lua::kGlobalModule)
            .Class<Mover>("Mover")
            .Method("Add", &Mover::Add)
            .Property("speed", &Mover::speed);
        host.DoString(kLoops, "bench");
        host.SetGlobal("mover", zindle::lua::ScriptValue::FromShared(mover));
    }
    zindle::lua::ScriptHost host;
    std::shared_ptr<Mover> mover = std::make_shared<Mover>();
};

void RunLoop(benchmark::State& state, const char* loop) {
    MoverHost bound;
    auto function = bound.host.FindFunction(loop);
    double total = 0;
    AllocationProbe probe(state);
    for (auto _ : state) total += function.CallFor<double>(kBatch);
    probe.Report(kBatch);
    benchmark::DoNotOptimize(total);
}

void BoundMethodFromScript(benchmark::State& state) {
    RunLoop(state, "MethodLoop");
}
BENCHMARK(BoundMethodFromScript);

void BoundPropertyFromScript(benchmark::State& state) {
    RunLoop(state, "PropertyLoop");
}
BENCHMARK(BoundPropertyFromScript);

}  // namespace
