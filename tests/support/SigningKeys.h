#pragma once
// Ed25519 keys for the signing tests, from fixed seeds so every run signs the same bytes. They
// sign test lists only; the first is the second test key of RFC 8032.

#include <string>
#include <string_view>

#include "platform/base/Digest.h"

namespace tovrin::test {

struct SigningKey {
    std::string pem;              ///< the private key as `openssl genpkey` writes it
    std::string publicKeyBase64;  ///< the public key as the deployment's updatePublicKey holds it
};

inline std::string BytesOfHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

/// A PEM "PRIVATE KEY" block (PKCS#8) for the 32-byte seed written in hexadecimal. `oid` picks
/// the algorithm: "2b6570" is Ed25519, "2b656e" X25519 (a key that cannot sign).
inline std::string PrivateKeyPem(std::string_view seedHex, std::string_view oid = "2b6570") {
    const std::string der =
        BytesOfHex("302e02010030050603" + std::string(oid) + "04220420") + BytesOfHex(seedHex);
    return "-----BEGIN PRIVATE KEY-----\n" + zindle::Base64Encode(der) +
           "\n-----END PRIVATE KEY-----\n";
}

inline SigningKey ReleaseKey() {
    return {PrivateKeyPem("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb"),
            zindle::Base64Encode(
                BytesOfHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"))};
}

/// A key nobody deployed; its public half is not given.
inline std::string StrangerKeyPem() {
    return PrivateKeyPem("0f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0");
}

}  // namespace tovrin::test
