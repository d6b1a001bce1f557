// Protocol-buffer messages for scripts, read and written through descriptors loaded at run time:
// the machinery under both the pb and the protobuf.c modules. Lua tables on one side, the wire
// format on the other; faults in the script's data raise Lua errors naming the type and field.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/lua/HostState.h"

namespace google::protobuf {
class DescriptorPool;
class DynamicMessageFactory;
}  // namespace google::protobuf

namespace zindle::lua {

class DescriptorCodec {
  public:
    DescriptorCodec();
    ~DescriptorCodec();
    DescriptorCodec(const DescriptorCodec&) = delete;
    DescriptorCodec& operator=(const DescriptorCodec&) = delete;

    /// Adds the files of a serialized FileDescriptorSet; returns the reason it refused, empty on
    /// success. Files already built (the same file loaded twice) are kept.
    std::string Load(std::string_view bytes);
    /// Forgets every type loaded so far.
    void Clear();
    bool HasType(std::string_view name) const;

    /// Pushes the wire bytes of the message of type `name` given by the table at `index`.
    void Encode(lua_State* L, std::string_view name, int index) const;
    /// Pushes the table of the message of type `name` parsed from `bytes`.
    void Decode(lua_State* L, std::string_view name, std::string_view bytes) const;

  private:
    std::unique_ptr<google::protobuf::DescriptorPool> pool_;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
};

/// Places a codec in a new userdata (collected with it) on top of the stack.
DescriptorCodec& PushDescriptorCodec(lua_State* L);
/// The codec in the userdata at `index`, or a Lua error.
DescriptorCodec& CheckDescriptorCodec(lua_State* L, int index);

}  // namespace zindle::lua
