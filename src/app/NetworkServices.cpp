#include "app/NetworkServices.h"

#include <charconv>

#include "platform/sdk/DesktopAdSdk.h"

namespace tovrin::app {

namespace {

double SecondsSetting(const zindle::DeploymentSettings& deployment, const char* key,
                      double defaultValue) {
    const std::string text = deployment.GetString(key);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return defaultValue;
    return value;
}

}  // namespace

void InstallNetworkServices(zindle::Engine& engine, const zindle::DeploymentSettings& deployment) {
    zindle::sdk::DesktopAdSdk::Options ads;
    ads.loadSeconds = SecondsSetting(deployment, kAdLoadSecondsKey, ads.loadSeconds);
    ads.playSeconds = SecondsSetting(deployment, kAdPlaySecondsKey, ads.playSeconds);
    ads.reward.label = deployment.GetString(kAdRewardLabelKey, ads.reward.label);
    ads.reward.amount = static_cast<int>(deployment.GetInt(kAdRewardAmountKey, ads.reward.amount));
    engine.SetService<zindle::sdk::AdSdk>(std::make_unique<zindle::sdk::DesktopAdSdk>(
        engine, deployment.GetString(kRewardedAdUnitKey), ads));
}

}  // namespace tovrin::app
