#pragma once
// Byte helpers over OpenSSL: MD5 digests, Base64 and AES-CBC. Bytes travel in std::string.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zindle {

/// The MD5 digest of `bytes` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
/// The MD5 digest of the file's content, read in chunks; nullopt when it cannot be read.
std::optional<std::string> Md5FileHex(const std::filesystem::path& file);

/// Standard Base64 (alphabet "A-Z a-z 0-9 + /") with "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);
/// Decodes standard Base64. Padding may be left out; ASCII white space is skipped. nullopt on
/// any other character, on a misplaced "=" or on a length no encoding can have.
std::optional<std::string> Base64Decode(std::string_view text);

/// AES in CBC mode with PKCS#7 padding. The key length picks the variant (16, 24 or 32 bytes for
/// AES-128, -192, -256); the IV is 16 bytes. A wrong key or IV length is a caller's mistake and
/// throws std::invalid_argument. The result is a whole number of 16-byte blocks.
std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
/// Reverses AesCbcEncrypt; nullopt when the data is not whole blocks or its padding is wrong
/// (as it usually is with the wrong key). Throws std::invalid_argument as AesCbcEncrypt does.
std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                         std::string_view iv);

}  // namespace zindle
