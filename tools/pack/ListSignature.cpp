/*
 * Loads an Ed25519 private key from a PEM file, signs the content list with it and gives the
 * public key that verifies the result.
 */
#include "pack/ListSignature.h"

#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "platform/base/Digest.h"

namespace tovrin::pack {

ListSignature ListSignature::FromKeyFile(const std::filesystem::path& keyFile) {
    auto key = zindle::Ed25519PrivateKey::FromPem(
        FileTree::Read(keyFile, "the signing key " + keyFile.string()));
    if (!key) {
        throw PackError("the signing key " + keyFile.string() +
                        " is not an unencrypted PEM Ed25519 private key (make one with openssl "
                        "genpkey -algorithm ed25519)");
    }
    return ListSignature(std::move(*key));
}

// `list` must be the exact bytes written to files.txt, because a single differing byte makes the
// signature invalid.
void ListSignature::WriteInto(const std::filesystem::path& root, std::string_view list) const {
    FileTree::Write(root / kFileName, key_.Sign(list));
}

std::string ListSignature::PublicKeyBase64() const {
    return zindle::Base64Encode(key_.PublicKey());
}

}  // namespace tovrin::pack
