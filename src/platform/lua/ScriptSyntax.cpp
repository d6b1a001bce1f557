#include "platform/lua/ScriptSyntax.h"

#include <lua.hpp>

#include <memory>
#include <new>

namespace zindle::lua {

std::optional<std::string> CompileError(std::string_view source, const std::string& chunkName) {
    // A bare runtime: compiling needs no libraries, and nothing of a game's state is touched.
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    if (!state) throw std::bad_alloc();
    lua_State* L = state.get();
    const std::string name = "@" + chunkName;
    if (luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) == LUA_OK) {
        return std::nullopt;
    }
    const char* message = lua_tostring(L, -1);
    return std::string(message != nullptr ? message : "the script does not compile");
}

}  // namespace zindle::lua
