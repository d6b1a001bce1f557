#include "app/SourceRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/Log.h"
#include "support/ContentFixture.h"
#include "support/TempDir.h"

namespace tovrin::app {
namespace {

// Watching goes by the wall clock: looks at the tree until `done` holds, a few seconds at most.
template <class Done>
bool PollUntil(SourceRun& run, zindle::Engine& engine, bool& restarted, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        restarted = run.Repacked(engine) || restarted;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The next boot reads the deployment settings first, so a change it could not use is held back
// like one that does not pack, and the game goes on.
TEST(SourceRunTest, DeploymentSettingsTheNextBootCouldNotUseAreShownInsteadOfRestarting) {
    test::ContentFixture content;
    test::TempDir cache;
    PlayerOptions options;
    options.source = content.Source().Str();
    options.watch = true;
    SourceRun run(options, cache.Path());
    const std::string running = run.Folders().appData;
    zindle::Engine engine;
    zindle::LogCapture log;
    bool restarted = false;

    const std::string deployment = content.Source().Read("config/deployment.json");
    content.Write("config/deployment.json", "{ not json");
    ASSERT_TRUE(PollUntil(run, engine, restarted, [&] { return log.Contains("does not pack"); }));
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "deployment.json"));
    EXPECT_FALSE(restarted);
    EXPECT_EQ(run.Folders().appData, running);

    content.Write("config/deployment.json", deployment + "\n");
    ASSERT_TRUE(PollUntil(run, engine, restarted, [&] { return restarted; }));
    EXPECT_NE(run.Folders().appData, running);
}

}  // namespace
}  // namespace tovrin::app
