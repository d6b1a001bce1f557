#include "app/Player.h"

#include <iostream>
#include <limits>

#include "app/GameHost.h"
#include "platform/Log.h"

namespace tovrin::app {

namespace {

void Run(zindle::Engine& engine, const PlayerOptions& options) {
    if (options.frames) {
        for (int frame = 0; frame < *options.frames && !engine.QuitRequested(); ++frame) {
            engine.Step();
        }
        return;
    }
    if (options.seconds) {
        engine.RunUntil(
            [&] { return engine.QuitRequested() || engine.GetTime().time() >= *options.seconds; },
            std::numeric_limits<int>::max());
        return;
    }
    engine.RunUntilQuit();
}

}  // namespace

int RunPlayer(const PlayerOptions& options) {
    auto console = std::make_shared<zindle::ConsoleLogSink>();
    zindle::Log::AddSink(console);
    int status = 0;
    try {
        if (!options.headless) {
            std::cerr << "tovrin: there is no window renderer yet; running headless\n";
        }
        GameHost host({options.appData, options.dataDir});
        host.LoadStartScene();
        Run(host.Engine(), options);
    } catch (const std::exception& error) {
        std::cerr << "tovrin: " << error.what() << "\n";
        status = 1;
    }
    zindle::Log::RemoveSink(console);
    return status;
}

}  // namespace tovrin::app
