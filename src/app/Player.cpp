/*
 * Plays one run from options to exit status: it builds the host, adds input, drawing and audio,
 * loads the start scene, steps the engine until a limit or a quit request, then lets network
 * requests end and writes the picture. The services go in before the scene because the creation
 * steps of its objects run during loading. A standard exception thrown on the way becomes one
 * error line and status 1.
 */
#include "app/Player.h"

#include "app/NetworkServices.h"

#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>

#include "app/FramePacedClock.h"
#include "app/GameHost.h"
#include "app/ScriptedInput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/graphics/ParticleDrawListProvider.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/system/Application.h"
#include "platform/ui/UiDrawListProvider.h"
#include "platform/ui/WindowInputBridge.h"

namespace tovrin::app {

namespace {

constexpr const char* kWindowTitle = "Tovrin";

void Run(zindle::Engine& engine, const PlayerOptions& options) {
    // A frame limit takes precedence: when both limits are given, the seconds are not looked at.
    if (options.frames) {
        for (int frame = 0; frame < *options.frames && !engine.QuitRequested(); ++frame) {
            engine.Step();
        }
        return;
    }
    if (options.seconds) {
        // The limit is game time, so on a virtual clock it can pass faster or slower than real
        // time. The largest int as frame limit leaves the ending to the condition.
        engine.RunUntil(
            [&] { return engine.QuitRequested() || engine.GetTime().time() >= *options.seconds; },
            std::numeric_limits<int>::max());
        return;
    }
    engine.RunUntilQuit();
}

void OpenWindow(zindle::Engine& engine) {
    // The host builds the engine on a virtual clock, which a windowed run replaces here.
    engine.SetClock(std::make_unique<FramePacedClock>(zindle::Application::Of(engine)));
    try {
        zindle::RenderSystem::InstallForApplication(engine, kWindowTitle);
    } catch (const std::exception& error) {
        // The original reason is kept inside the new message, which RunPlayer prints.
        throw std::runtime_error(std::string("cannot open a window (") + error.what() +
                                 "); run with --headless to play without one");
    }
    zindle::ui::InstallUiDrawing(engine);
    zindle::ui::InstallParticleDrawing(engine);
    // After the render system, so the window's events of a frame reach the UI in that frame.
    zindle::ui::InstallWindowInput(engine);
}

// Headless runs draw only when a picture is asked for, so plain ones stay cheap.
void DrawOffscreen(zindle::Engine& engine) {
    const zindle::Application& application = zindle::Application::Of(engine);
    // The picture has the application's screen size, the same size that scripted positions are
    // scaled to.
    zindle::RenderSystem::Install(
        engine,
        zindle::Renderer::CreateOffscreen(application.screenWidth(), application.screenHeight()));
    zindle::ui::InstallUiDrawing(engine);
    zindle::ui::InstallParticleDrawing(engine);
}

void WriteScreenshot(zindle::Engine& engine, const std::string& path) {
    // Relies on a render system being installed: a windowed run has one from OpenWindow, and a
    // headless run with a screenshot path has one from DrawOffscreen.
    engine.Service<zindle::RenderSystem>().GetRenderer().SaveScreenshot(path);
    zindle::Log::Line("Screenshot written to " + path);
}

}  // namespace

int RunPlayer(const PlayerOptions& options) {
    auto console = std::make_shared<zindle::ConsoleLogSink>();
    zindle::Log::AddSink(console);
    int status = 0;
    try {
        // The host lives inside the try block, so it is destroyed before the console sink is
        // removed and its last log lines still appear.
        GameHost host({options.appData, options.dataDir, options.headless});
        zindle::Engine& engine = host.Engine();
        if (!options.input.empty()) InstallScriptedInput(engine, LoadInputScript(options.input));
        if (!options.headless) {
            OpenWindow(engine);
        } else if (!options.screenshot.empty()) {
            DrawOffscreen(engine);
        }
        // After the window, so a run that cannot open one never wakes the sound card.
        zindle::AudioSystem::Install(engine, options.headless);
        host.LoadStartScene();
        Run(engine, options);
        FinishNetworkRequests(engine);
        if (!options.screenshot.empty()) WriteScreenshot(engine, options.screenshot);
    } catch (const std::exception& error) {
        std::cerr << "tovrin: " << error.what() << "\n";
        status = 1;
    }
    zindle::Log::RemoveSink(console);
    return status;
}

}  // namespace tovrin::app
