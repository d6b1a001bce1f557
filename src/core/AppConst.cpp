/*
 * Holds the process-wide settings and builds the service addresses from deployment values. The
 * initial values carry no server part, so Configure must run before the addresses are used.
 */
#include "core/AppConst.h"

#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/DeploymentSettings.h"

namespace tovrin {

bool AppConst::UpdateMode = false;
std::string AppConst::WebUrl = "/StreamingAssets/";
std::string AppConst::UserId;
int AppConst::SocketPort = 0;
std::string AppConst::SocketAddress;
std::string AppConst::versionUrl_ = "/version/info?";

std::string AppConst::FrameworkRoot() {
    return zindle::Application::Of(zindle::Engine::Current()).dataPath() + "/Tovrin";
}

void AppConst::Configure(const zindle::DeploymentSettings& deployment) {
    UpdateMode = false;
    // The parts are simply joined, so a deployment value ending in a slash would give a double
    // slash.
    WebUrl = deployment.GetString(ContentServerKey) + "/StreamingAssets/";
    UserId.clear();
    SocketPort = 0;
    SocketAddress.clear();
    versionUrl_ = deployment.GetString(VersionServiceKey) + "/version/info?";
}

}  // namespace tovrin
