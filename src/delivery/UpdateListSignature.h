#pragma once
// The check that a downloaded content list comes from whoever holds the deployment's signing
// key: the list's detached Ed25519 signature, fetched beside it as "files.txt.sig".

#include <string>
#include <string_view>

namespace tovrin {

class UpdateListSignature {
  public:
    static constexpr const char* kFileName = "files.txt.sig";

    /// Empty when `signature` is the signature of `list` by the key whose 32 bytes
    /// `publicKeyBase64` holds in Base64; otherwise the log line refusing the list.
    /// `fetchError` is the signature request's error, empty when it arrived.
    static std::string Refusal(std::string_view list, std::string_view signature,
                               const std::string& fetchError, std::string_view publicKeyBase64);
};

}  // namespace tovrin
