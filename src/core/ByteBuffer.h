#pragma once
// A byte buffer for the socket layer's messages: values written one after another and read
// back in the same order. Numbers are big-endian (network byte order); texts carry an unsigned
// 16-bit length before their bytes, byte blocks a signed 32-bit length.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tovrin {

class ByteBuffer {
  public:
    /// An empty buffer to write into.
    ByteBuffer() = default;
    /// A buffer holding `bytes`, read from the start.
    explicit ByteBuffer(std::string bytes) : data_(std::move(bytes)) {}

    /// Forgets the contents; every later read or write throws std::logic_error.
    void Close();

    /// The low 8 bits of `value`.
    void WriteByte(int value);
    void WriteInt(std::int32_t value);
    void WriteShort(std::uint16_t value);
    void WriteLong(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    /// The 16-bit length, then the bytes; throws std::length_error for more than 65535 bytes.
    void WriteString(const std::string& value);
    /// The 32-bit length, then the bytes.
    void WriteBytes(const std::string& bytes);
    /// The script side's name for WriteBytes: a byte buffer in the same framing.
    void WriteBuffer(const std::string& bytes) { WriteBytes(bytes); }

    // Reads take values from the read position on; reading past the end throws
    // std::out_of_range and leaves the position where it was.
    /// 0 … 255.
    int ReadByte();
    std::int32_t ReadInt();
    std::uint16_t ReadShort();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();
    std::string ReadBytes();
    /// The script side's name for ReadBytes.
    std::string ReadBuffer() { return ReadBytes(); }

    /// Every byte written or given, from the start, whatever has been read.
    std::string ToBytes() const;
    /// Writes go straight into the buffer, so there is nothing to push out; kept for scripts
    /// that flush before ToBytes. Throws std::logic_error once closed, like the writes.
    void Flush() const;

    /// Bytes not read yet.
    std::size_t Remaining() const { return data_.size() - position_; }
    bool IsClosed() const { return closed_; }

  private:
    void CheckOpen() const;
    void WriteBigEndian(std::uint64_t bits, int bytes);
    std::uint64_t ReadBigEndian(int bytes);
    /// The next `count` bytes; advances the read position.
    std::string Take(std::size_t count);

    std::string data_;
    std::size_t position_ = 0;
    bool closed_ = false;
};

}  // namespace tovrin
