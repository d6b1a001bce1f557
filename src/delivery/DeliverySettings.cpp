/*
 * Copies the deployment's values into process-wide statics, so Configure has to run before the
 * boot reads them.
 */
#include "delivery/DeliverySettings.h"

#include "core/AppConst.h"
#include "platform/system/DeploymentSettings.h"

namespace tovrin {

bool DeliverySettings::versionCheck = false;
bool DeliverySettings::updateMode = false;
std::string DeliverySettings::clientKey;
std::string DeliverySettings::clientId;
std::string DeliverySettings::requestTime;
double DeliverySettings::downloadStallSeconds = 30;
std::string DeliverySettings::updatePublicKey;

namespace {
// The text must be exactly "true"; otherwise a non-zero integer such as 1 switches on.
bool Switch(const zindle::DeploymentSettings& deployment, const char* key) {
    return deployment.GetString(key) == "true" || deployment.GetInt(key) != 0;
}
}  // namespace

void DeliverySettings::Configure(const zindle::DeploymentSettings& deployment) {
    versionCheck = Switch(deployment, VersionCheckKey);
    updateMode = Switch(deployment, UpdateModeKey);
    clientKey = deployment.GetString(ClientKeyKey);
    clientId = deployment.GetString(ClientIdKey);
    requestTime = deployment.GetString(RequestTimeKey);
    updatePublicKey = deployment.GetString(UpdatePublicKeyKey);
    const auto stall = deployment.GetInt(DownloadStallKey, 30);
    // Zero or less would end downloads almost at once, so it falls back to 30.
    downloadStallSeconds = stall > 0 ? static_cast<double>(stall) : 30;
    // Only raises the flag: a false updateMode leaves an UpdateMode set elsewhere as it was.
    if (updateMode) AppConst::UpdateMode = true;
}

}  // namespace tovrin
