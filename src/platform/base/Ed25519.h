#pragma once
// Ed25519 signatures over OpenSSL. Keys and signatures travel as raw bytes in std::string: a
// public key is 32 bytes, a signature 64.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zindle {

class Ed25519 {
  public:
    static constexpr std::size_t kPublicKeySize = 32;
    static constexpr std::size_t kSignatureSize = 64;

    /// Whether `signature` is the signature of `message` by the owner of `publicKey`. False, not
    /// an error, for a key or a signature of the wrong size.
    static bool Verify(std::string_view message, std::string_view signature,
                       std::string_view publicKey);
};

/// A private key for signing, read from PEM text.
class Ed25519PrivateKey {
  public:
    /// The key of an unencrypted PEM "PRIVATE KEY" block holding an Ed25519 key (as
    /// `openssl genpkey -algorithm ed25519` writes it); nullopt for anything else, an encrypted
    /// key included (it is never prompted for).
    static std::optional<Ed25519PrivateKey> FromPem(std::string_view pem);

    /// The 64-byte signature of `message`.
    std::string Sign(std::string_view message) const;
    /// The matching 32-byte public key.
    const std::string& PublicKey() const { return publicKey_; }

  private:
    Ed25519PrivateKey(std::string seed, std::string publicKey)
        : seed_(std::move(seed)), publicKey_(std::move(publicKey)) {}

    std::string seed_;
    std::string publicKey_;
};

}  // namespace zindle
