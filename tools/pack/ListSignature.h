#pragma once
// The detached signature of the content list: the Ed25519 signature of files.txt's bytes, 64 raw
// bytes in "files.txt.sig" beside it. A game whose deployment carries the matching public key
// refuses a downloaded list without it.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Ed25519.h"

namespace tovrin::pack {

class ListSignature {
  public:
    static constexpr std::string_view kFileName = "files.txt.sig";

    /// Reads the signing key, an unencrypted PEM Ed25519 private key. Throws PackError naming
    /// the file.
    static ListSignature FromKeyFile(const std::filesystem::path& keyFile);

    /// Writes the signature of `list` to `root`/files.txt.sig. Throws PackError.
    void WriteInto(const std::filesystem::path& root, std::string_view list) const;
    /// The public key as the deployment's "updatePublicKey" takes it: Base64 of its 32 bytes.
    std::string PublicKeyBase64() const;

  private:
    explicit ListSignature(zindle::Ed25519PrivateKey key) : key_(std::move(key)) {}

    zindle::Ed25519PrivateKey key_;
};

}  // namespace tovrin::pack
