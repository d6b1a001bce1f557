// The "pb" module: protocol-buffer messages over descriptor sets a script loads as bytes.
// Every function shares one codec, kept as their upvalue, so each runtime has its own types.

#include "platform/lua/DescriptorCodec.h"

namespace zindle::lua {

namespace {

DescriptorCodec& PbCodec(lua_State* L) {
    return CheckDescriptorCodec(L, lua_upvalueindex(1));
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
    PushDescriptorCodec(L);
    luaL_setfuncs(L, functions, 1);
    return 1;
}

}  // namespace zindle::lua
