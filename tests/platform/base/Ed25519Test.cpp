/*
 * Checks Ed25519 signing and verification against a published answer, then against inputs that
 * must be turned down. The release key comes as PEM for signing and as base64 for its public half,
 * and the first test confirms that the two forms belong together. Verify answers a damaged or
 * wrongly sized part with false, and FromPem answers unusable text with an empty result, so
 * neither table of refusals expects an exception.
 */
#include "platform/base/Ed25519.h"

#include <gtest/gtest.h>

#include "support/SigningKeys.h"

namespace zindle {
namespace {

using tovrin::test::BytesOfHex;

// The second test of RFC 8032, section 7.1: a one-byte message.
const std::string kMessage = "\x72";
const std::string kSignature = BytesOfHex(
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
    "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");

// Verify and PublicKey work with the raw 32 bytes, so the base64 form of the key is decoded first.
std::string PublicKeyOfRelease() {
    return *Base64Decode(tovrin::test::ReleaseKey().publicKeyBase64);
}

TEST(Ed25519Test, SignsAndVerifiesTheKnownAnswer) {
    const auto key = Ed25519PrivateKey::FromPem(tovrin::test::ReleaseKey().pem);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->PublicKey(), PublicKeyOfRelease());
    // Ed25519 signatures are deterministic, so the result can be compared byte for byte with the
    // published one.
    EXPECT_EQ(key->Sign(kMessage), kSignature);
    EXPECT_TRUE(Ed25519::Verify(kMessage, kSignature, PublicKeyOfRelease()));
    const std::string list = "lua/lua.zindle3d|0123456789abcdef0123456789abcdef\n";
    EXPECT_TRUE(Ed25519::Verify(list, key->Sign(list), key->PublicKey()));
}

TEST(Ed25519Test, RefusesEveryAlteredPart) {
    const std::string stranger =
        Ed25519PrivateKey::FromPem(tovrin::test::StrangerKeyPem())->PublicKey();
    std::string flippedSignature = kSignature;
    // Byte 40 lies in the second half of the 64-byte signature, the scalar S; the first half, R,
    // stays intact.
    flippedSignature[40] ^= 0x01;
    struct Case {
        const char* name;
        std::string message;
        std::string signature;
        std::string publicKey;
    };
    // The shortened parts miss a single byte: 63 of 64 for the signature and 31 of 32 for the key.
    const Case cases[] = {
        {"another message", "\x73", kSignature, PublicKeyOfRelease()},
        {"the message with a byte more", kMessage + "\n", kSignature, PublicKeyOfRelease()},
        {"one bit of the signature", kMessage, flippedSignature, PublicKeyOfRelease()},
        {"another key", kMessage, kSignature, stranger},
        {"a short signature", kMessage, kSignature.substr(0, 63), PublicKeyOfRelease()},
        {"no signature", kMessage, "", PublicKeyOfRelease()},
        {"a short key", kMessage, kSignature, PublicKeyOfRelease().substr(0, 31)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Ed25519::Verify(c.message, c.signature, c.publicKey)) << c.name;
    }
}

TEST(Ed25519Test, ReadsOnlyPemEd25519PrivateKeys) {
    const std::string pem = tovrin::test::ReleaseKey().pem;
    // Cut in half, the valid key has lost its closing PEM line.
    const std::pair<const char*, std::string> refused[] = {
        {"empty", ""},
        {"not PEM", "ed25519 key\n"},
        {"cut short", pem.substr(0, pem.size() / 2)},
        {"a key of another algorithm", tovrin::test::PrivateKeyPem(std::string(64, '7'), "2b656e")},
        {"a public key",
         "-----BEGIN PUBLIC KEY-----\n"
         "MCowBQYDK2VwAyEAPUAXw+hDiVqStwqnTRt+vJyYLM8uxJaMwM1V8Sr0Zgw=\n"
         "-----END PUBLIC KEY-----\n"},
    };
    for (const auto& [name, text] : refused) {
        EXPECT_FALSE(Ed25519PrivateKey::FromPem(text)) << name;
    }
}

}  // namespace
}  // namespace zindle
