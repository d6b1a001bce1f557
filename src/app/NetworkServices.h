#pragma once
// The engine services that talk to the outside world, configured from the deployment settings:
// the ad SDK, the hosted analytics SDK and the HTTP client with its main-loop hand-over.

#include <memory>

#include "platform/scene/Engine.h"
#include "platform/system/DeploymentSettings.h"

namespace tovrin::app {

/// Deployment keys of the desktop ad SDK.
inline constexpr const char* kRewardedAdUnitKey = "rewardedAdUnitId";
inline constexpr const char* kAdLoadSecondsKey = "adLoadSeconds";
inline constexpr const char* kAdPlaySecondsKey = "adPlaySeconds";
inline constexpr const char* kAdRewardLabelKey = "adRewardLabel";
inline constexpr const char* kAdRewardAmountKey = "adRewardAmount";

void InstallNetworkServices(zindle::Engine& engine, const zindle::DeploymentSettings& deployment);

/// At the end of a run: gives the HTTP requests still in flight up to `seconds` of wall time to
/// end, delivering their completions, so the last event records are not cut off.
void FinishNetworkRequests(zindle::Engine& engine, double seconds = 3);

/// For runs on the virtual clock, whose game time runs far ahead of the wall clock: each frame
/// first waits (up to `seconds` of wall time) for the HTTP requests in flight and delivers their
/// completions, so an answer reaches the game in the frame after its request, at the same game
/// time in every run. Once a wait runs out (a server that does not answer), the run logs one
/// warning and stops waiting for the network. The flag returned turns true then; the end of
/// the run reads it so as not to wait again for a server that has already failed to answer.
std::shared_ptr<const bool> AwaitNetworkEachFrame(zindle::Engine& engine, double seconds);

}  // namespace tovrin::app
