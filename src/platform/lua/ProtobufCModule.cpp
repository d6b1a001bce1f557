// The "protobuf.c" module: the low-level protocol-buffer calls a Lua-side wrapper builds on.
// Where pb keeps one set of types per runtime, here a script holds environments of its own,
// each a separate descriptor codec passed to every call.

#include "platform/lua/DescriptorCodec.h"

namespace zindle::lua {

namespace {

std::string_view EnvironmentBytes(lua_State* L, int index) {
    size_t size = 0;
    const char* data = luaL_checklstring(L, index, &size);
    return {data, size};
}

int EnvironmentNew(lua_State* L) {
    PushDescriptorCodec(L);
    return 1;
}

int EnvironmentRegister(lua_State* L) {
    std::string refusal = CheckDescriptorCodec(L, 1).Load(EnvironmentBytes(L, 2));
    if (refusal.empty()) {
        lua_pushboolean(L, 1);
        return 1;
    }
    lua_pushboolean(L, 0);
    lua_pushstring(L, refusal.c_str());
    return 2;
}

int EnvironmentHas(lua_State* L) {
    lua_pushboolean(L, CheckDescriptorCodec(L, 1).HasType(luaL_checkstring(L, 2)));
    return 1;
}

int EnvironmentClear(lua_State* L) {
    CheckDescriptorCodec(L, 1).Clear();
    return 0;
}

int EnvironmentEncode(lua_State* L) {
    CheckDescriptorCodec(L, 1).Encode(L, luaL_checkstring(L, 2), 3);
    return 1;
}

int EnvironmentDecode(lua_State* L) {
    CheckDescriptorCodec(L, 1).Decode(L, luaL_checkstring(L, 2), EnvironmentBytes(L, 3));
    return 1;
}

}  // namespace

int OpenProtobufC(lua_State* L) {
    const luaL_Reg functions[] = {
        {"env_new", EnvironmentNew},
        {"env_register", EnvironmentRegister},
        {"env_has", EnvironmentHas},
        {"env_clear", EnvironmentClear},
        {"encode", EnvironmentEncode},
        {"decode", EnvironmentDecode},
        {nullptr, nullptr},
    };
    luaL_newlib(L, functions);
    return 1;
}

}  // namespace zindle::lua
