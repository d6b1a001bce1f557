/*
 * Computes MD5 digests and AES-CBC through OpenSSL's EVP contexts, and Base64 by hand. Each digest
 * or cipher run creates its own context, feeds it data and finishes it once; a unique_ptr frees it
 * on every way out, including exceptions. Bad input data comes back as nullopt, while a wrong key
 * or IV length and a failure inside OpenSSL throw.
 */
#include "platform/base/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace zindle {

namespace {

// OpenSSL contexts must go back through their own free functions, so the unique_ptr types below
// carry these deleters instead of using delete.
struct MdContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextFree>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The high four bits come first: byte 0x4D is written as "4d".
std::string Hex(const unsigned char* bytes, unsigned int length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xF];
    }
    return hex;
}

/// Allocation failures inside OpenSSL are the only way these calls fail on valid input.
[[noreturn]] void OpenSslFailed(const char* what) {
    throw std::runtime_error(std::string("OpenSSL failed: ") + what);
}

MdContext StartMd5() {
    MdContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        OpenSslFailed("MD5 init");
    return context;
}

// Ends the digest, so the context takes no more data afterwards. OpenSSL reports the real length,
// 16 bytes for MD5, and only that part of the larger buffer is converted.
std::string FinishHex(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) OpenSslFailed("MD5 final");
    return Hex(digest, length);
}

// Checks both lengths before OpenSSL sees the pointers, since EVP_CipherInit_ex receives no
// lengths and would read as many bytes as the cipher expects. The IV is checked first, so it is
// the one reported when both are wrong.
const EVP_CIPHER* AesCbcFor(std::string_view key, std::string_view iv) {
    if (iv.size() != 16)
        throw std::invalid_argument("AES-CBC: the IV must be 16 bytes, not " +
                                    std::to_string(iv.size()));
    switch (key.size()) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
    }
    throw std::invalid_argument("AES-CBC: the key must be 16, 24 or 32 bytes, not " +
                                std::to_string(key.size()));
}

/// Runs one whole encryption or decryption; nullopt when the final block is rejected.
std::optional<std::string> RunCipher(std::string_view input, std::string_view key,
                                     std::string_view iv, bool encrypt) {
    const EVP_CIPHER* cipher = AesCbcFor(key, iv);
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, Bytes(key), Bytes(iv), encrypt) != 1)
        OpenSslFailed("AES init");
    // OpenSSL counts lengths in int; anything larger is split into pieces.
    constexpr size_t piece = 1 << 20;
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 5 bytes encrypt to 16, and 16
    // bytes to 32. Empty input skips the loop and encrypts to one block of padding.
    std::string output(input.size() + 16, '\0');
    size_t written = 0;
    // The context keeps the chaining state and any incomplete block between calls, so cutting the
    // input into pieces does not change the result.
    for (size_t offset = 0; offset < input.size(); offset += piece) {
        int length = 0;
        std::string_view part = input.substr(offset, piece);
        auto* out = reinterpret_cast<unsigned char*>(output.data() + written);
        if (EVP_CipherUpdate(context.get(), out, &length, Bytes(part),
                             static_cast<int>(part.size())) != 1)
            return std::nullopt;
        // The count written can differ from the piece size: when decrypting, OpenSSL holds back
        // the last block until the final call has checked its padding.
        written += static_cast<size_t>(length);
    }
    int length = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data() + written);
    // Encrypting writes the last padded block here; decrypting verifies the padding and strips it,
    // which is where a wrong key usually shows.
    if (EVP_CipherFinal_ex(context.get(), out, &length) != 1) return std::nullopt;
    output.resize(written + static_cast<size_t>(length));
    return output;
}

// A character's index is its six-bit value: 'A' is 0, 'a' 26, '0' 52 and '/' 63. Encoding indexes
// the string and decoding searches it, so both depend on this order.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    auto at = kBase64Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    MdContext context = StartMd5();
    if (EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1)
        OpenSslFailed("MD5 update");
    return FinishHex(context.get());
}

std::optional<std::string> Md5FileHex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    MdContext context = StartMd5();
    std::array<char, 64 * 1024> buffer;
    // The last read normally comes up short and sets the end and fail flags, yet gcount still
    // tells how many bytes arrived. They are hashed before the loop condition ends the loop; an
    // empty file hashes zero bytes.
    while (in) {
        in.read(buffer.data(), buffer.size());
        if (in.bad()) return std::nullopt;
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(in.gcount())) != 1)
            OpenSslFailed("MD5 update");
    }
    if (in.bad()) return std::nullopt;
    return FinishHex(context.get());
}

std::string Base64Encode(std::string_view bytes) {
    std::string text;
    // Every started group of three bytes takes four characters: 1 byte gives (1 + 2) / 3 * 4 = 4.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t count = std::min<size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        // Packs up to three bytes into 24 bits with zeros for the absent ones, then cuts them into
        // four six-bit values. With count bytes, count + 1 characters carry data and the rest are
        // '='. The single byte 0x4D becomes 0x4D0000, giving indexes 19 and 16, hence "TQ==".
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            text += k <= count ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

// Collects six bits per digit and emits three bytes at every fourth digit; a shorter last group is
// settled after the loop, which is why padding is optional.
std::optional<std::string> Base64Decode(std::string_view text) {
    std::string bytes;
    std::uint32_t group = 0;
    int digits = 0;   // digits in the current group of four
    int padding = 0;  // "=" seen; only more "=" and white space may follow
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // Padding completes a group of two or three digits.
            if (digits + padding < 2 || digits + padding >= 4) return std::nullopt;
            ++padding;
            continue;
        }
        int value = Base64Value(c);
        if (value < 0 || padding > 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++digits == 4) {
            // Each cast to char keeps the low eight bits, so the shifts pick the bytes from the
            // highest down.
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            digits = 0;
        }
    }
    // One leftover digit holds six bits, too few for a byte.
    if (digits == 1) return std::nullopt;
    // Padding may be absent but not partial: "TQ" and "TQ==" decode, "TQ=" does not.
    if (padding > 0 && digits + padding != 4) return std::nullopt;
    // Two digits hold 12 bits, of which the low four are filler: "TQ" gives 19 * 64 + 16 = 1232,
    // and 1232 >> 4 is 77, or 0x4D. Three digits hold 18 bits with two of filler.
    if (digits == 2) bytes += static_cast<char>(group >> 4);
    if (digits == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    return bytes;
}

std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    auto cipher = RunCipher(plain, key, iv, true);
    // There is no padding to reject when encrypting, so an empty result can only mean that OpenSSL
    // failed.
    if (!cipher) OpenSslFailed("AES encrypt");
    return *cipher;
}

std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                         std::string_view iv) {
    // Padding makes even an empty plaintext one full block, so empty data cannot be a valid
    // ciphertext.
    if (cipher.empty() || cipher.size() % 16 != 0) {
        AesCbcFor(key, iv);  // misuse is reported even when the data is plainly wrong
        return std::nullopt;
    }
    return RunCipher(cipher, key, iv, false);
}

}  // namespace zindle
