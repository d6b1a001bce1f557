/*
 * Decides whether a fetched update list may be used, answering with the reason for refusal or an
 * empty string. The list passes only after the key, the fetch and the signature have each been
 * checked in that order.
 */
#include "delivery/UpdateListSignature.h"

#include "delivery/DeliverySettings.h"
#include "platform/base/Digest.h"
#include "platform/base/Ed25519.h"

namespace tovrin {

std::string UpdateListSignature::Refusal(std::string_view list, std::string_view signature,
                                         const std::string& fetchError,
                                         std::string_view publicKeyBase64) {
    const std::string refusing = "refusing the update list: ";
    const auto key = zindle::Base64Decode(publicKeyBase64);
    // Tested first, so a bad key setting is reported even when the fetch failed too, and Verify
    // gets a key of the right length.
    if (!key || key->size() != zindle::Ed25519::kPublicKeySize) {
        return refusing + DeliverySettings::UpdatePublicKeyKey +
               " is not the Base64 of a 32-byte Ed25519 public key";
    }
    if (!fetchError.empty()) {
        return refusing + "its signature " + kFileName + " could not be fetched (" + fetchError +
               ")";
    }
    if (!zindle::Ed25519::Verify(list, signature, *key)) {
        return refusing + "its signature " + kFileName + " does not verify with " +
               DeliverySettings::UpdatePublicKeyKey;
    }
    return "";
}

}  // namespace tovrin
