// Protocol-buffer messages for scripts, read and written through descriptors loaded at run time:
// the machinery under both the pb and the protobuf.c modules. Lua tables on one side, the wire
// format on the other; faults in the script's data raise Lua errors naming the type and field.
// The codec itself is opened from its shared module with the first one made
// (opened/MessageCodec.h).

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/lua/HostState.h"
#include "platform/lua/opened/MessageCodec.h"

namespace zindle::lua {

class DescriptorCodec {
  public:
    /// Opens the codec's module on the first call of the process; throws SharedLibraryError
    /// when it cannot be opened.
    DescriptorCodec();

    /// Adds the files of a serialized FileDescriptorSet; returns the reason it refused, empty on
    /// success. Files already built (the same file loaded twice) are kept.
    std::string Load(std::string_view bytes) { return codec_->Load(bytes); }
    /// Forgets every type loaded so far.
    void Clear() { codec_->Clear(); }
    bool HasType(std::string_view name) const { return codec_->HasType(name); }

    /// Pushes the wire bytes of the message of type `name` given by the table at `index`.
    void Encode(lua_State* L, std::string_view name, int index) const {
        codec_->Encode(L, name, index);
    }
    /// Pushes the table of the message of type `name` parsed from `bytes`.
    void Decode(lua_State* L, std::string_view name, std::string_view bytes) const {
        codec_->Decode(L, name, bytes);
    }

  private:
    std::unique_ptr<MessageCodec> codec_;
};

/// Places a codec in a new userdata (collected with it) on top of the stack; a Lua error when
/// the codec's module cannot be opened.
DescriptorCodec& PushDescriptorCodec(lua_State* L);
/// The codec in the userdata at `index`, or a Lua error.
DescriptorCodec& CheckDescriptorCodec(lua_State* L, int index);

}  // namespace zindle::lua
