/*
 * Checks MD5, Base64 and AES-CBC against fixed vectors, then by round trips over data that holds
 * every byte value. FromHex turns the written vectors into raw bytes, and AllBytes supplies the
 * binary data. Failure shows in two ways that callers must tell apart: input that cannot be read
 * or decoded gives nullopt, while a key or IV of the wrong length throws std::invalid_argument.
 */
#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace zindle {

namespace {

// Takes two digits per byte; an odd digit at the end is dropped.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// The zero byte comes first, so code that took the data for a C string would see nothing of it.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

}  // namespace

TEST(DigestTest, Md5OfKnownTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (auto [text, hex] : cases) EXPECT_EQ(Md5Hex(text), hex) << text;
}

TEST(DigestTest, Md5OfFilesReadsThemWholeAndRefusesWhatCannotBeRead) {
    tovrin::test::TempDir dir;
    EXPECT_EQ(Md5FileHex(dir.Write("abc.txt", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5FileHex(dir.Write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
    // Larger than one read chunk, with every byte value.
    std::string big;
    // The loop makes 1000 * 256 = 256,000 bytes.
    for (int i = 0; i < 1000; ++i) big += AllBytes();
    EXPECT_EQ(Md5FileHex(dir.Write("big.bin", big)), Md5Hex(big));

    EXPECT_EQ(Md5FileHex(dir.Path() / "missing"), std::nullopt);
    EXPECT_EQ(Md5FileHex(dir.Path()), std::nullopt);  // a folder
}

TEST(DigestTest, Base64KnownVectorsAndRoundTrip) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain) << encoded;
    }
    // These bits split into 62, 63 and 60, which reaches the two symbols of the alphabet, + and /,
    // that the texts above never produce.
    EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(Base64Decode(Base64Encode(AllBytes())), AllBytes());
}

TEST(DigestTest, Base64DecodeAcceptsMissingPaddingAndSpacesButNothingElse) {
    EXPECT_EQ(Base64Decode("Zg"), "f");
    EXPECT_EQ(Base64Decode("Zm8"), "fo");
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy "), "foobar");
    // A single digit left over, as in "Z" or "Zm9vY", carries only six bits and cannot make a
    // byte. Padding may be left out altogether, but if present it must have the right length and
    // end the text.
    for (const char* bad : {"Z", "Zm9vY", "Zg=", "=Zg=", "Zg===", "Zg==Zg==", "Zm9v!", "Zm-v"})
        EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

TEST(DigestTest, AesCbcMatchesKnownVectors) {
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    struct Case {
        const char* key;
        const char* cipher;  // the block, then the block of padding
    };
    // The key length picks the cipher: 32 hex digits are 16 bytes for AES-128, 64 are 32 bytes for
    // AES-256.
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6485a5c81519cf378fa36d42b8547edc0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = FromHex(c.key);
        EXPECT_EQ(AesCbcEncrypt(plain, key, iv), FromHex(c.cipher));
        EXPECT_EQ(AesCbcDecrypt(FromHex(c.cipher), key, iv), plain);
    }
    // Keys and IVs given as texts, the way the telemetry settings hold them.
    EXPECT_EQ(Base64Encode(AesCbcEncrypt("hello telemetry", "0123456789abcdef0123456789abcdef",
                                         "fedcba9876543210")),
              "n+ACfdI40ATc+rZEUmEeEA==");
}

TEST(DigestTest, AesCbcRoundTripsAnyLengthAndRejectsBadInput) {
    const std::string key = "0123456789abcdef0123456789abcdef", iv = "fedcba9876543210";
    // The lengths fall on both sides of the 16-byte block boundary, where the padding changes.
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 256u, 3000u}) {
        std::string plain;
        while (plain.size() < length) plain += AllBytes();
        plain.resize(length);
        std::string cipher = AesCbcEncrypt(plain, key, iv);
        // Padding is added even to whole blocks: 15 bytes give 16, but 16 bytes give 32 and an
        // empty text gives 16.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(AesCbcDecrypt(cipher, key, iv), plain) << length;
    }
    std::string cipher = AesCbcEncrypt("{\"_game_id\":1003}", key, iv);
    // Since even an empty text encrypts to one block, an empty cipher is not a valid one. The 20
    // bytes below fail because they are not a multiple of 16.
    EXPECT_EQ(AesCbcDecrypt("", key, iv), std::nullopt);
    EXPECT_EQ(AesCbcDecrypt(cipher.substr(0, 20), key, iv), std::nullopt);
    EXPECT_EQ(AesCbcDecrypt(cipher, "fedcba9876543210fedcba9876543210", iv), std::nullopt);

    EXPECT_THROW(AesCbcEncrypt("x", "short", iv), std::invalid_argument);
    EXPECT_THROW(AesCbcEncrypt("x", key, "short"), std::invalid_argument);
    EXPECT_THROW(AesCbcDecrypt(cipher, key, "short"), std::invalid_argument);
    // The key is checked before the cipher: an empty cipher alone gives nullopt, but with a short
    // key it throws.
    EXPECT_THROW(AesCbcDecrypt("", "short", iv), std::invalid_argument);
}

}  // namespace zindle
