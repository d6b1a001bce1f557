/*
 * Encodes values onto the end of one byte string and decodes them from a separate read position,
 * so writing never moves the reader. Numbers pass through WriteBigEndian and ReadBigEndian, while
 * texts and blocks put a length in front of their bytes. Reads end in Take, which checks the
 * bounds and advances the position. No type marks are stored, so reads must repeat the order and
 * kinds of the writes.
 */
#include "core/ByteBuffer.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace tovrin {

void ByteBuffer::Close() {
    data_.clear();
    // Reset together with the data, or the unsigned subtraction in Remaining would wrap.
    position_ = 0;
    closed_ = true;
}

void ByteBuffer::CheckOpen() const {
    if (closed_) throw std::logic_error("ByteBuffer is closed");
}

void ByteBuffer::WriteBigEndian(std::uint64_t bits, int bytes) {
    CheckOpen();
    // The highest byte goes first: with bytes = 2, 0x1234 is shifted by 8 and then by 0, which
    // appends 0x12 and 0x34.
    for (int i = bytes - 1; i >= 0; --i)
        data_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

std::uint64_t ByteBuffer::ReadBigEndian(int bytes) {
    const std::string raw = Take(static_cast<std::size_t>(bytes));
    std::uint64_t bits = 0;
    // The bytes are taken as unsigned char because a signed 0xff would sign-extend and overwrite
    // the higher bits.
    for (unsigned char c : raw) bits = (bits << 8) | c;
    return bits;
}

std::string ByteBuffer::Take(std::size_t count) {
    CheckOpen();
    // Comparing with what is left, instead of adding count to the position, cannot overflow for a
    // huge count.
    if (count > Remaining()) {
        throw std::out_of_range("ByteBuffer: read of " + std::to_string(count) +
                                " bytes past the end (" + std::to_string(Remaining()) + " left)");
    }
    std::string out = data_.substr(position_, count);
    position_ += count;
    return out;
}

void ByteBuffer::WriteByte(int value) {
    // -1 is stored as 0xff and comes back from ReadByte as 255.
    WriteBigEndian(static_cast<std::uint8_t>(value), 1);
}

void ByteBuffer::WriteInt(std::int32_t value) {
    WriteBigEndian(static_cast<std::uint32_t>(value), 4);
}

void ByteBuffer::WriteShort(std::uint16_t value) {
    WriteBigEndian(value, 2);
}

void ByteBuffer::WriteLong(std::int64_t value) {
    WriteBigEndian(static_cast<std::uint64_t>(value), 8);
}

void ByteBuffer::WriteFloat(float value) {
    // The bit pattern is kept, where a plain cast to an integer would drop the fraction.
    WriteBigEndian(std::bit_cast<std::uint32_t>(value), 4);
}

void ByteBuffer::WriteDouble(double value) {
    WriteBigEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void ByteBuffer::WriteString(const std::string& value) {
    // Checked before anything is written, so a rejected text leaves the buffer unchanged. A size
    // of 65536 would otherwise be stored as length 0.
    if (value.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::length_error("ByteBuffer: a text of " + std::to_string(value.size()) +
                                " bytes does not fit a 16-bit length");
    }
    WriteShort(static_cast<std::uint16_t>(value.size()));
    data_ += value;
}

void ByteBuffer::WriteBytes(const std::string& bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("ByteBuffer: a byte block does not fit a 32-bit length");
    }
    WriteInt(static_cast<std::int32_t>(bytes.size()));
    data_ += bytes;
}

int ByteBuffer::ReadByte() {
    return static_cast<int>(ReadBigEndian(1));
}

std::int32_t ByteBuffer::ReadInt() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadBigEndian(4)));
}

std::uint16_t ByteBuffer::ReadShort() {
    return static_cast<std::uint16_t>(ReadBigEndian(2));
}

std::int64_t ByteBuffer::ReadLong() {
    return static_cast<std::int64_t>(ReadBigEndian(8));
}

float ByteBuffer::ReadFloat() {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadBigEndian(4)));
}

double ByteBuffer::ReadDouble() {
    return std::bit_cast<double>(ReadBigEndian(8));
}

// A length and its bytes are read as one: a block cut short leaves the position before its
// length, so a reader can wait for more bytes and try again.
std::string ByteBuffer::ReadString() {
    const std::size_t start = position_;
    // A failure in here needs no rewind, since Take throws before it moves the position.
    const std::size_t length = ReadShort();
    try {
        return Take(length);
    } catch (const std::out_of_range&) {
        position_ = start;
        throw;
    }
}

std::string ByteBuffer::ReadBytes() {
    const std::size_t start = position_;
    const std::int32_t length = ReadInt();
    try {
        // A negative length would turn into a huge size_t. Throwing the same type inside the try
        // sends it through the same rewind as a block cut short.
        if (length < 0) throw std::out_of_range("ByteBuffer: negative block length");
        return Take(static_cast<std::size_t>(length));
    } catch (const std::out_of_range&) {
        position_ = start;
        throw;
    }
}

std::string ByteBuffer::ToBytes() const {
    CheckOpen();
    return data_;
}

void ByteBuffer::Flush() const {
    CheckOpen();
}

}  // namespace tovrin
