// The native modules the scripts expect loaded. lpeg, socket.core and cjson come from their
// static libraries (built as C against the same runtime); bit and the wire codecs are our own.

#include "platform/lua/HostState.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace zindle::lua {

void OpenNativeModules(lua_State* L) {
    // Each opener's module lands in package.loaded under its name, where require finds it.
    const std::pair<const char*, lua_CFunction> modules[] = {
        {"lpeg", luaopen_lpeg},
        {"bit", OpenBit},
        {"socket.core", luaopen_socket_core},
        {"cjson", luaopen_cjson},
        {"cjson.safe", luaopen_cjson_safe},
        {"pb", OpenPb},
        {"sproto.core", OpenSprotoCore},
        {"protobuf.c", OpenProtobufC},
    };
    for (const auto& [name, opener] : modules) {
        luaL_requiref(L, name, opener, 0);
    }
    lua_settop(L, 0);
}

}  // namespace zindle::lua
