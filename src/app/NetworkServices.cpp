/*
 * Installs the ad, analytics and HTTP services and offers two ways to wait for HTTP answers. The
 * HTTP client is built on the MainThreadDispatcher, and FinishNetworkRequests runs that
 * dispatcher's queue while it watches the client's pending count. AwaitNetworkEachFrame does this
 * wait in a frame hook and remembers the first one that runs out. The engine's Application must be
 * installed beforehand, as the analytics file path comes from it.
 */
#include "app/NetworkServices.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "delivery/DeliverySettings.h"
#include "platform/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DesktopAdSdk.h"
#include "platform/system/Application.h"
#include "services/MyGameAnalyticsMgr.h"

namespace tovrin::app {

namespace {

// Reads a setting as a non-negative number and falls back to the default unless the whole text
// parses. "1.5" gives 1.5 and "0" gives 0, but "1.5s" stops before the "s" and gives the default,
// as do "-2" and an empty text.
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
    // The client goes after its dispatcher, so it is destroyed first.
    if (!engine.HasService<zindle::MainThreadDispatcher>())
        engine.SetService(std::make_unique<zindle::MainThreadDispatcher>(engine));
    auto& dispatcher = engine.Service<zindle::MainThreadDispatcher>();
    engine.SetService(std::make_unique<zindle::HttpClient>(dispatcher));
    // Registered under the AnalyticsSdk interface, so lookups must ask for that type and not for
    // the file-writing class.
    engine.SetService<zindle::sdk::AnalyticsSdk>(std::make_unique<zindle::sdk::FileAnalyticsSdk>(
        zindle::Application::Of(engine).persistentDataPath() + "/" +
        zindle::sdk::FileAnalyticsSdk::FileName));
    MyGameAnalyticsMgr::Configure(deployment);
    DeliverySettings::Configure(deployment);

    // The options start with the SDK's own defaults, and each line below passes the current value
    // as its fallback, so a missing key changes nothing.
    zindle::sdk::DesktopAdSdk::Options ads;
    ads.loadSeconds = SecondsSetting(deployment, kAdLoadSecondsKey, ads.loadSeconds);
    ads.playSeconds = SecondsSetting(deployment, kAdPlaySecondsKey, ads.playSeconds);
    ads.reward.label = deployment.GetString(kAdRewardLabelKey, ads.reward.label);
    ads.reward.amount = static_cast<int>(deployment.GetInt(kAdRewardAmountKey, ads.reward.amount));
    engine.SetService<zindle::sdk::AdSdk>(std::make_unique<zindle::sdk::DesktopAdSdk>(
        engine, deployment.GetString(kRewardedAdUnitKey), ads));
}

}  // namespace tovrin::app

namespace tovrin::app {

// Blocks the calling thread and runs the completions on it. The limit covers the whole wait, not
// each request: a completion that starts another request keeps the loop going, but only until the
// same deadline.
void FinishNetworkRequests(zindle::Engine& engine, double seconds) {
    if (!engine.HasService<zindle::HttpClient>()) return;
    auto& client = engine.Service<zindle::HttpClient>();
    auto& dispatcher = engine.Service<zindle::MainThreadDispatcher>();
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        dispatcher.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The hook and the caller share one flag, which lives as long as either holds it; the caller can
// read it but not set it.
std::shared_ptr<const bool> AwaitNetworkEachFrame(zindle::Engine& engine, double seconds) {
    auto givenUp = std::make_shared<bool>(false);
    engine.AddHook(zindle::FramePhase::Input, [&engine, seconds, givenUp] {
        if (*givenUp || !engine.HasService<zindle::HttpClient>()) return;
        auto& client = engine.Service<zindle::HttpClient>();
        if (client.PendingCount() == 0) return;
        FinishNetworkRequests(engine, seconds);
        // FinishNetworkRequests does not say how it ended, so the count is read again: anything
        // still pending means that the time ran out.
        if (client.PendingCount() == 0) return;
        *givenUp = true;
        std::ostringstream text;
        text << "a network request had no answer within " << seconds
             << " s; the headless run goes on without waiting for the network";
        zindle::Log::Warning(text.str());
    });
    return givenUp;
}

}  // namespace tovrin::app
