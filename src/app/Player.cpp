#include "app/Player.h"

#include "app/NetworkServices.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/ExitStatus.h"
#include "app/FramePacedClock.h"
#include "app/GameHost.h"
#include "app/PlayerDebugger.h"
#include "app/ScriptedInput.h"
#include "app/SourceRun.h"
#include "app/WindowSettings.h"
#include "delivery/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/graphics/ErrorOverlay.h"
#include "platform/graphics/ParticleDrawListProvider.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/system/Application.h"
#include "platform/system/QuitSignals.h"
#include "platform/ui/UiDrawListProvider.h"
#include "platform/ui/WindowInputBridge.h"

namespace tovrin::app {

namespace {

// A restart waits this long for the last requests of the game before it.
constexpr double kRestartNetworkSeconds = 0.5;
// How long a frame of a run on the virtual clock waits for the network's answers.
constexpr double kFrameNetworkSeconds = 1;

// What is left of the run's --frames and --seconds; a restarted game spends the same budget.
struct RunLimits {
    std::optional<int> frames;
    std::optional<double> seconds;
};

// Runs frames until the scripts quit, the limits are spent or `restart` asks for a new boot;
// returns whether it asked.
bool Run(zindle::Engine& engine, RunLimits& limits, const std::function<bool()>& restart) {
    for (;;) {
        if (engine.QuitRequested() || (limits.frames && *limits.frames <= 0)) return false;
        if (limits.seconds && engine.GetTime().time() >= *limits.seconds) return false;
        if (restart && restart()) {
            if (limits.seconds) *limits.seconds -= engine.GetTime().time();
            return true;
        }
        engine.Step();
        if (limits.frames) --*limits.frames;
    }
}

// `window`, when given, is the window of the game before a restart. The size on the command line
// wins over the content's.
void OpenWindow(zindle::Engine& engine, std::unique_ptr<zindle::Renderer> window,
                const std::optional<glm::ivec2>& size) {
    engine.SetClock(std::make_unique<FramePacedClock>(zindle::Application::Of(engine)));
    if (window) {
        zindle::RenderSystem::Install(engine, std::move(window));
    } else {
        const auto settings = WindowSettings::Load(zindle::Application::Of(engine).dataPath());
        try {
            const auto& renderer = zindle::RenderSystem::InstallForApplication(
                                       engine, settings.title, size ? size : settings.size)
                                       .GetRenderer();
            zindle::Log::Debug("Window: " + std::to_string(renderer.windowSize().x) + "x" +
                               std::to_string(renderer.windowSize().y) + " pixels, titled \"" +
                               settings.title + "\"");
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string("cannot open a window (") + error.what() +
                                     "); run with --headless to play without one");
        }
    }
    zindle::ui::InstallUiDrawing(engine);
    zindle::ui::InstallParticleDrawing(engine);
    // After the render system, so the window's events of a frame reach the UI in that frame.
    zindle::ui::InstallWindowInput(engine);
    zindle::ErrorOverlay::Install(engine);
}

// Headless runs draw only when a picture is asked for, so plain ones stay cheap; and only the
// last frame's picture is kept, so only that frame is drawn.
void DrawOffscreen(zindle::Engine& engine) {
    const zindle::Application& application = zindle::Application::Of(engine);
    zindle::RenderSystem::Install(
        engine,
        zindle::Renderer::CreateOffscreen(application.screenWidth(), application.screenHeight()))
        .DrawOnlyForPictures();
    zindle::ui::InstallUiDrawing(engine);
    zindle::ui::InstallParticleDrawing(engine);
    // What a window would show of errors, so that a picture of a headless run shows it too.
    zindle::ErrorOverlay::Install(engine);
}

// Without a window nobody sees the loading screen's message, so the run ends on it.
void EndOnABootStop(zindle::Engine& engine, const GameHost& host) {
    engine.AddHook(zindle::FramePhase::Systems, [&engine, &host] {
        if (!host.BootStopReason().empty()) engine.RequestQuit();
    });
}

void WriteScreenshot(zindle::Engine& engine, const std::string& path) {
    engine.Service<zindle::RenderSystem>().SaveLastFrame(path);
    zindle::Log::Line("Screenshot written to " + path);
}

// Before a boot: --fresh, and a source tree's data folder unpacked from another pack, make the
// boot unpack the content again.
void PrepareDataFolder(const PlayerOptions& options, bool firstBoot) {
    if ((options.fresh && firstBoot) ||
        (!options.source.empty() && GameManager::UnpackedFromPackagedList() == false)) {
        GameManager::ForgetUnpackedContent();
    }
}

// One boot of the game, from its host's creation to its last frame. Returns whether the game
// must boot again on new content; its window is then handed over in `window`. `bootStopped`
// tells a headless run that ended because its boot stopped on the loading screen.
bool Boot(const PlayerOptions& options, SourceRun* source, PlayerDebugger* debugger,
          const std::vector<PointerStep>& input, RunLimits& limits,
          std::unique_ptr<zindle::Renderer>& window, bool firstBoot, bool& bootStopped) {
    GameHost host(source ? source->Folders()
                         : HostFolders{options.appData, options.dataDir, options.headless});
    zindle::Engine& engine = host.Engine();
    if (options.seed) engine.GetRandom().Seed(*options.seed);
    if (debugger) debugger->Install(engine);
    zindle::QuitSignals::Install(engine);
    // A watched run waits for a change that mends the content instead.
    const bool endOnABootStop = options.headless && !options.watch;
    if (endOnABootStop) EndOnABootStop(engine, host);
    PrepareDataFolder(options, firstBoot);
    if (!options.input.empty()) InstallScriptedInput(engine, input);
    if (!options.headless) {
        OpenWindow(engine, std::move(window), options.window);
    } else if (!options.screenshot.empty()) {
        DrawOffscreen(engine);
    }
    // Watching goes by the wall clock, so that a change shows as soon as it is saved.
    if (options.headless && options.watch) {
        engine.SetClock(std::make_unique<FramePacedClock>(zindle::Application::Of(engine)));
    }
    std::shared_ptr<const bool> networkGivenUp;
    if (options.headless && !options.watch)
        networkGivenUp = AwaitNetworkEachFrame(engine, kFrameNetworkSeconds);
    // After the window, so a run that cannot open one never wakes the sound card.
    zindle::AudioSystem::Install(engine, options.headless);
    host.LoadStartScene();
    std::function<bool()> restart;
    if (source && options.watch) restart = [&] { return source->Repacked(engine); };
    if (!Run(engine, limits, restart)) {
        // A run that has given up on a server that does not answer does not wait for it again.
        if (!networkGivenUp || !*networkGivenUp) FinishNetworkRequests(engine);
        if (!options.screenshot.empty()) WriteScreenshot(engine, options.screenshot);
        bootStopped = endOnABootStop && !host.BootStopReason().empty();
        return false;
    }
    FinishNetworkRequests(engine, kRestartNetworkSeconds);
    if (!options.headless) window = engine.Service<zindle::RenderSystem>().ReleaseRenderer();
    return true;
}

// A headless run is a check (CI, a test): failures it logged must not pass unseen.
int StatusAfterFailures(const PlayerOptions& options, int failures) {
    if (!options.headless || failures == 0 || options.allowErrors) return kStatusOk;
    std::cerr << "tovrin: " << failures
              << (failures == 1 ? " script error or native exception was"
                                : " script errors or native exceptions were")
              << " logged (exit status 3; --allow-errors ends with 0)\n";
    return kStatusScriptErrors;
}

}  // namespace

int RunPlayer(const PlayerOptions& options) {
    auto console = std::make_shared<zindle::ConsoleLogSink>(options.logLevel);
    zindle::Log::AddSink(console);
    zindle::FailureTally failures;
    int status = kStatusOk;
    try {
        std::optional<SourceRun> source;
        if (!options.source.empty()) source.emplace(options, SourceCache::DefaultRoot());
        const std::vector<PointerStep> input =
            options.input.empty() ? std::vector<PointerStep>{} : LoadInputScript(options.input);
        RunLimits limits{options.frames, options.seconds};
        std::unique_ptr<zindle::Renderer> window;  // kept across restarts
        bool bootStopped = false;
        std::optional<PlayerDebugger> debugger;
        if (options.debugPort) {
            debugger.emplace(*options.debugPort,
                             source ? (std::filesystem::absolute(options.source) / "scripts")
                                          .lexically_normal()
                                          .string()
                                    : std::string());
            if (options.debugWait) debugger->WaitForClient();
        }
        for (bool first = true;
             Boot(options, source ? &*source : nullptr, debugger ? &*debugger : nullptr, input,
                  limits, window, first, bootStopped);
             first = false) {
        }
        if (const int signal = zindle::QuitSignals::Received()) {
            status = 128 + signal;
        } else if (bootStopped) {
            // The boot's own error line has said why.
            status = kStatusBootStopped;
        } else {
            status = StatusAfterFailures(options, failures.Count());
        }
        if (debugger) debugger->Finish(status);
    } catch (const std::exception& error) {
        std::cerr << "tovrin: " << error.what() << "\n";
        status = kStatusFatal;
    }
    zindle::Log::RemoveSink(console);
    return status;
}

}  // namespace tovrin::app
