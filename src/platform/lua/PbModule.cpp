// The "pb" module: protocol-buffer messages over descriptor sets a script loads as bytes.
// Every function shares one codec, kept in a table that is their upvalue, so each runtime has its
// own types. The codec is made at the first call: the module is opened at every start, and
// making a codec opens the protocol-buffer library.

#include "platform/lua/DescriptorCodec.h"

namespace zindle::lua {

namespace {

DescriptorCodec& PbCodec(lua_State* L) {
    if (lua_rawgeti(L, lua_upvalueindex(1), 1) == LUA_TNIL) {
        lua_pop(L, 1);
        PushDescriptorCodec(L);
        lua_pushvalue(L, -1);
        lua_rawseti(L, lua_upvalueindex(1), 1);
    }
    DescriptorCodec& codec = CheckDescriptorCodec(L, -1);
    lua_pop(L, 1);  // the holder keeps it
    return codec;
}

std::string_view PbBytes(lua_State* L, int index) {
    size_t size = 0;
    const char* data = luaL_checklstring(L, index, &size);
    return {data, size};
}

int PbLoad(lua_State* L) {
    std::string refusal = PbCodec(L).Load(PbBytes(L, 1));
    lua_pushboolean(L, refusal.empty());
    lua_pushstring(L, refusal.c_str());
    return 2;
}

int PbEncode(lua_State* L) {
    PbCodec(L).Encode(L, luaL_checkstring(L, 1), 2);
    return 1;
}

int PbDecode(lua_State* L) {
    PbCodec(L).Decode(L, luaL_checkstring(L, 1), PbBytes(L, 2));
    return 1;
}

int PbClear(lua_State* L) {
    PbCodec(L).Clear();
    return 0;
}

}  // namespace

int OpenPb(lua_State* L) {
    const luaL_Reg functions[] = {
        {"load", PbLoad},   {"encode", PbEncode}, {"decode", PbDecode},
        {"clear", PbClear}, {nullptr, nullptr},
    };
    luaL_newlibtable(L, functions);
    lua_createtable(L, 1, 0);  // the holder of the codec
    luaL_setfuncs(L, functions, 1);
    return 1;
}

}  // namespace zindle::lua
