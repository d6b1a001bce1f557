#pragma once
// The deployment's switches and values for the version check and the content update.

#include <string>

namespace zindle {
class DeploymentSettings;
}

namespace tovrin {

struct DeliverySettings {
    static constexpr const char* VersionCheckKey = "versionCheck";
    static constexpr const char* UpdateModeKey = "updateMode";
    static constexpr const char* ClientKeyKey = "versionClientKey";
    static constexpr const char* ClientIdKey = "versionClientId";
    static constexpr const char* RequestTimeKey = "versionRequestTime";
    static constexpr const char* DownloadStallKey = "downloadStallSeconds";
    static constexpr const char* UpdatePublicKeyKey = "updatePublicKey";

    /// Run the version check at boot, in place of the direct resource initialisation.
    static bool versionCheck;
    /// Run the content update after the extraction (sets AppConst::UpdateMode).
    static bool updateMode;
    /// The version request's client key (a secret: never logged), client id and request time.
    static std::string clientKey;
    static std::string clientId;
    static std::string requestTime;
    /// A download or list fetch that receives nothing for this long (wall-clock seconds) ends.
    static double downloadStallSeconds;
    /// Base64 of the 32-byte Ed25519 public key that must have signed the update's list; empty
    /// when lists are trusted unsigned.
    static std::string updatePublicKey;

    /// Takes every value from the deployment, defaults where absent.
    static void Configure(const zindle::DeploymentSettings& deployment);
};

}  // namespace tovrin
