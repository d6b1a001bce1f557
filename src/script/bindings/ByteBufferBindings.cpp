// ByteBuffer: the socket layer's message buffer. ByteBuffer() makes one to write into,
// ByteBuffer(bytes) one to read from.

#include <string>

#include "core/ByteBuffer.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::lua::ScriptValue;

// Byte blocks reach scripts as strings with exactly those bytes.
ScriptValue AsBytes(std::string bytes) {
    // The string is taken by value and moved on, so a block returned by the buffer is not copied
    // again at this step.
    return ScriptValue::Bytes(std::move(bytes));
}

}  // namespace

// Binds the buffer so that scripts can build and take apart messages one value at a time.
// ReadBytes, ReadBuffer and ToBytes go through AsBytes, which keeps binary content intact, zero
// bytes included; the other reads are bound directly.
void RegisterByteBuffer(ScriptHost& host) {
    // WriteBuffer has two overloads. The first binds the native method; the second accepts another
    // ByteBuffer and passes on its ToBytes result, which saves the script that conversion.
    host.Module(zindle::lua::kFrameworkModule)
        .Class<ByteBuffer>("ByteBuffer")
        .Constructor<>()
        .Constructor<std::string>()
        .Method("Close", &ByteBuffer::Close)
        .Method("WriteByte", &ByteBuffer::WriteByte)
        .Method("WriteInt", &ByteBuffer::WriteInt)
        .Method("WriteShort", &ByteBuffer::WriteShort)
        .Method("WriteLong", &ByteBuffer::WriteLong)
        .Method("WriteFloat", &ByteBuffer::WriteFloat)
        .Method("WriteDouble", &ByteBuffer::WriteDouble)
        .Method("WriteString", &ByteBuffer::WriteString)
        .Method("WriteBytes", &ByteBuffer::WriteBytes)
        .Method("WriteBuffer", &ByteBuffer::WriteBuffer)
        .Method("WriteBuffer", [](ByteBuffer& buffer,
                                  const ByteBuffer& other) { buffer.WriteBuffer(other.ToBytes()); })
        .Method("ReadByte", &ByteBuffer::ReadByte)
        .Method("ReadInt", &ByteBuffer::ReadInt)
        .Method("ReadShort", &ByteBuffer::ReadShort)
        .Method("ReadLong", &ByteBuffer::ReadLong)
        .Method("ReadFloat", &ByteBuffer::ReadFloat)
        .Method("ReadDouble", &ByteBuffer::ReadDouble)
        .Method("ReadString", &ByteBuffer::ReadString)
        .Method("ReadBytes", [](ByteBuffer& buffer) { return AsBytes(buffer.ReadBytes()); })
        .Method("ReadBuffer", [](ByteBuffer& buffer) { return AsBytes(buffer.ReadBuffer()); })
        .Method("ToBytes", [](const ByteBuffer& buffer) { return AsBytes(buffer.ToBytes()); })
        .Method("Flush", &ByteBuffer::Flush)
        .ReadOnly("Remaining", [](const ByteBuffer& buffer) {
            // Bound as a property, so scripts read Remaining without calling it, and cast to a
            // signed 64-bit integer.
            return static_cast<std::int64_t>(buffer.Remaining());
        });
}

}  // namespace tovrin::bindings
