// A script function called from native code through the host, against the same call made with
// the bare Lua C API.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "platform/lua/ScriptFunction.h"
#include "platform/lua/ScriptHost.h"

namespace {

constexpr const char* kScript = "function Add(a, b) return a + b end";

void BareLuaCall(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kScript);
    lua_getglobal(L, "Add");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_Integer total = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
        lua_pcall(L, 2, 1, 0);
        total += lua_tointeger(L, -1);
        lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(total);
    lua_close(L);
}
BENCHMARK(BareLuaCall);

void HostScriptFunctionCall(benchmark::State& state) {
    zindle::lua::ScriptHost host;
    host.DoString(kScript, "bench");
    auto add = host.FindFunction("Add");
    std::int64_t total = 0;
    for (auto _ : state) {
        auto results = add.CallForResults(2, 3);
        total += results->front().AsInteger();
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(HostScriptFunctionCall);

}  // namespace
