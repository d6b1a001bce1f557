/*
 * Opens the codec's shared module and ties each codec to a Lua userdata: PushDescriptorCodec
 * builds it inside the block, and CollectCodec destroys it when the block is collected.
 */
#include "platform/lua/DescriptorCodec.h"

#include "platform/base/SharedLibrary.h"

namespace zindle::lua {

namespace {

constexpr const char* kCodecMetatable = "zindle.DescriptorCodec";

using NewMessageCodec = decltype(zindle_new_message_codec);

NewMessageCodec* OpenCodecModule() {
    // Kept for the process: codecs made from it live as long as their runtimes.
    static const SharedLibrary module(SharedLibrary::BesideProgram(ZINDLE_PROTOBUF_MODULE));
    static NewMessageCodec* const make = module.Find<NewMessageCodec>("zindle_new_message_codec");
    return make;
}

// Runs the destructor only, as Lua frees the block itself.
int CollectCodec(lua_State* L) {
    static_cast<DescriptorCodec*>(luaL_checkudata(L, 1, kCodecMetatable))->~DescriptorCodec();
    return 0;
}

}  // namespace

DescriptorCodec::DescriptorCodec() : codec_(OpenCodecModule()()) {}

DescriptorCodec& PushDescriptorCodec(lua_State* L) {
    void* memory = lua_newuserdatauv(L, sizeof(DescriptorCodec), 0);
    DescriptorCodec* codec = nullptr;
    std::string refusal;
    try {
        codec = new (memory) DescriptorCodec();
    } catch (const SharedLibraryError& error) {
        refusal = error.what();
    }
    // Raised outside the handler: a Lua error unwinds past it.
    if (!codec) luaL_error(L, "the protocol-buffer codec is unavailable: %s", refusal.c_str());
    // The metatable is set only once the codec is built, so __gc never meets raw memory.
    // luaL_newmetatable pushes the table even when it exists already, and then returns 0, so __gc
    // is filled in once per Lua state.
    if (luaL_newmetatable(L, kCodecMetatable)) {
        lua_pushcfunction(L, CollectCodec);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    return *codec;
}

DescriptorCodec& CheckDescriptorCodec(lua_State* L, int index) {
    return *static_cast<DescriptorCodec*>(luaL_checkudata(L, index, kCodecMetatable));
}

}  // namespace zindle::lua
