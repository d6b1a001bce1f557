/*
 * Checks and makes Ed25519 signatures through OpenSSL, holding keys between calls only as raw
 * bytes. FromPem parses a key once and keeps its private and public halves as strings; Sign and
 * Verify each rebuild an OpenSSL key from such bytes and use a fresh context, so no OpenSSL object
 * outlives a call. Bad input to Verify or FromPem gives false or nullopt, while an OpenSSL failure
 * in Sign or RawKey throws std::runtime_error.
 */
#include "platform/base/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

namespace zindle {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct SignContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, KeyFree>;
using SignContext = std::unique_ptr<EVP_MD_CTX, SignContextFree>;

const unsigned char* SignedBytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// Refuses every passphrase request, so an encrypted key fails instead of prompting.
int NoPassphrase(char*, int, int, void*) {
    return -1;
}

// Copies one half of the key out as raw bytes. One buffer size serves both halves, because an
// Ed25519 private key in raw form is a 32-byte seed, as long as the public key.
std::string RawKey(EVP_PKEY* key, bool privatePart) {
    std::string raw(Ed25519::kPublicKeySize, '\0');
    // Goes in as the room available and comes back as the bytes written, hence the second
    // comparison below.
    std::size_t length = raw.size();
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    const int done = privatePart ? EVP_PKEY_get_raw_private_key(key, out, &length)
                                 : EVP_PKEY_get_raw_public_key(key, out, &length);
    if (done != 1 || length != raw.size()) throw std::runtime_error("OpenSSL failed: raw key");
    return raw;
}

}  // namespace

bool Ed25519::Verify(std::string_view message, std::string_view signature,
                     std::string_view publicKey) {
    // Sizes are checked first, so OpenSSL sees only a 32-byte key and a 64-byte signature.
    if (signature.size() != kSignatureSize || publicKey.size() != kPublicKeySize) return false;
    KeyPointer key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, SignedBytes(publicKey),
                                               publicKey.size()));
    SignContext context(EVP_MD_CTX_new());
    if (!key || !context) return false;
    // Ed25519 hashes the message itself: no digest is named, and the message goes in one piece.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL answers 1 for a match, and 0 or a negative number otherwise; comparing with 1 keeps
    // a negative error from counting as true.
    return EVP_DigestVerify(context.get(), SignedBytes(signature), signature.size(),
                            SignedBytes(message), message.size()) == 1;
}

std::optional<Ed25519PrivateKey> Ed25519PrivateKey::FromPem(std::string_view pem) {
    // The BIO reads the caller's text in place without copying it, so `pem` must stay alive until
    // parsing ends.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return std::nullopt;
    KeyPointer key(PEM_read_bio_PrivateKey(bio.get(), nullptr, NoPassphrase, nullptr));
    // The PEM reader accepts other key types too, such as RSA, so the type is checked before the
    // raw halves are taken.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return std::nullopt;
    return Ed25519PrivateKey(RawKey(key.get(), true), RawKey(key.get(), false));
}

std::string Ed25519PrivateKey::Sign(std::string_view message) const {
    KeyPointer key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, SignedBytes(seed_), seed_.size()));
    SignContext context(EVP_MD_CTX_new());
    std::string signature(Ed25519::kSignatureSize, '\0');
    std::size_t length = signature.size();
    // The || chain stops at the first failure, so a null key or context never reaches the signing
    // calls.
    if (!key || !context ||
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       SignedBytes(message), message.size()) != 1 ||
        length != signature.size()) {
        throw std::runtime_error("OpenSSL failed: Ed25519 signing");
    }
    return signature;
}

}  // namespace zindle
