// Every script comes through the host's file reader: the scripts' require, dofile and loadfile
// are rerouted to it, so no script is ever read from loose files behind the reader's back.

#include <algorithm>

#include "platform/lua/HostState.h"

namespace zindle::lua {

namespace {

std::string NotFound(const std::string& name) {
    return "cannot open " + name + ": No such file or directory";
}

// Loads `source` as the chunk of script `name`; false with the message on the stack on failure.
bool LoadScript(lua_State* L, const std::string& name, const std::string& source) {
    std::string chunkName = "@" + name;
    return luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str()) == LUA_OK;
}

// package.searchers entry: a module name with "." turned into "/" names the script.
int SearchReader(lua_State* L) {
    std::string module = luaL_checkstring(L, 1);
    std::string name = module;
    std::replace(name.begin(), name.end(), '.', '/');
    auto source = ReadScript(L, name);
    if (!source) {
        lua_pushstring(L, ("no script '" + name + "'").c_str());
        return 1;
    }
    if (!LoadScript(L, name, *source)) {
        std::string message = ErrorText(L, -1);
        RaiseError(
            L, "error loading module '" + module + "' from script '" + name + "':\n\t" + message);
    }
    lua_pushstring(L, name.c_str());
    return 2;
}

int DoFileFromScript(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    auto source = ReadScript(L, name);
    if (!source) {
        lua_pushstring(L, NotFound(name).c_str());
        return lua_error(L);
    }
    if (!LoadScript(L, name, *source)) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

int LoadFileFromScript(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    bool hasEnvironment = !lua_isnone(L, 3);
    auto source = ReadScript(L, name);
    if (!source) {
        lua_pushnil(L);
        lua_pushstring(L, NotFound(name).c_str());
        return 2;
    }
    if (!LoadScript(L, name, *source)) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (hasEnvironment) {
        lua_pushvalue(L, 3);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

}  // namespace

std::optional<std::string> ReadScript(lua_State* L, const std::string& name) {
    HostState& state = StateOf(L);
    if (!state.reader) return std::nullopt;
    std::optional<std::string> source;
    std::string failure;
    bool failed = false;
    try {
        source = state.reader(name);
    } catch (void*) {
        throw;  // the runtime's own error
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    }
    if (failed) RaiseError(L, "cannot read " + name + ": " + failure);
    return source;
}

void InstallScriptLoading(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    lua_createtable(L, 2, 0);
    lua_rawgeti(L, -2, 1);  // keep the preload searcher first
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, SearchReader);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "searchers");
    lua_pop(L, 2);
    lua_pushcfunction(L, DoFileFromScript);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, LoadFileFromScript);
    lua_setglobal(L, "loadfile");
}

}  // namespace zindle::lua
