#pragma once
// The face of the protocol-buffer codec, which lives in a shared module of its own
// (libzindle_protobuf.so beside the program) with the protocol-buffer library it needs: the
// program opens it when a script first asks for pb or protobuf.c, so a run whose scripts never do
// maps none of that library. Both sides are built by this project with the same compiler.

#include <lua.hpp>

#include <string>
#include <string_view>

namespace zindle::lua {

class MessageCodec {
  public:
    virtual ~MessageCodec() = default;
    /// Adds the files of a serialized FileDescriptorSet; returns the reason it refused, empty on
    /// success. Files already built (the same file loaded twice) are kept.
    virtual std::string Load(std::string_view bytes) = 0;
    /// Forgets every type loaded so far.
    virtual void Clear() = 0;
    virtual bool HasType(std::string_view name) const = 0;
    /// Pushes the wire bytes of the message of type `name` given by the table at `index`.
    virtual void Encode(lua_State* L, std::string_view name, int index) const = 0;
    /// Pushes the table of the message of type `name` parsed from `bytes`.
    virtual void Decode(lua_State* L, std::string_view name, std::string_view bytes) const = 0;
};

}  // namespace zindle::lua

/// The module's one entry: a new codec with no types, owned by the caller.
extern "C" zindle::lua::MessageCodec* zindle_new_message_codec();
