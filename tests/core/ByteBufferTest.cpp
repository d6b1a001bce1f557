/*
 * Checks the byte buffer at its edges: a read that fails must not move the read position, strings
 * have a size limit, and a closed buffer refuses further use.
 */
#include "core/ByteBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tovrin {
namespace {

TEST(ByteBufferTest, ACutShortBlockLeavesTheReadPositionBeforeIt) {
    ByteBuffer whole;
    whole.WriteInt(7);
    whole.WriteString("abcdef");
    const std::string bytes = whole.ToBytes();
    // The string takes 2 length bytes plus 6 characters. Cutting two leaves 6 bytes after the
    // integer, and all 6 must remain after the failed read.
    ByteBuffer cut(bytes.substr(0, bytes.size() - 2));
    EXPECT_EQ(cut.ReadInt(), 7);
    EXPECT_THROW(cut.ReadString(), std::out_of_range);
    EXPECT_EQ(cut.Remaining(), 2u + 4u);  // the length and the four bytes that did arrive
    // These four bytes read as the length -1. The size is passed explicitly to the string.
    ByteBuffer negative(std::string("\xff\xff\xff\xff", 4));
    EXPECT_THROW(negative.ReadBytes(), std::out_of_range);
    EXPECT_EQ(negative.Remaining(), 4u);
}

TEST(ByteBufferTest, LimitsAndClosing) {
    ByteBuffer buffer;
    // The length is stored in two bytes, so 65535 is the longest string that fits.
    EXPECT_THROW(buffer.WriteString(std::string(65536, 'x')), std::length_error);
    buffer.WriteString(std::string(65535, 'x'));
    EXPECT_EQ(buffer.ToBytes().size(), 2u + 65535u);
    buffer.Close();
    EXPECT_TRUE(buffer.IsClosed());
    EXPECT_THROW(buffer.WriteByte(1), std::logic_error);
    EXPECT_THROW(buffer.ReadByte(), std::logic_error);
    EXPECT_THROW(buffer.ToBytes(), std::logic_error);
}

}  // namespace
}  // namespace tovrin
