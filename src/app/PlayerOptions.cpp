#include "app/PlayerOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tovrin::app {

ParsedOptions ParsePlayerOptions(int argc, const char* const* argv, std::string defaultAppData) {
    PlayerOptions options;
    options.appData = std::move(defaultAppData);
    CLI::App cli{"tovrin: plays the game from a packaged content folder"};
    cli.add_option("--app-data", options.appData,
                   "application data path (the packaged content to run)")
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "persistent data path, where the data folder and the settings live "
                   "(default: $XDG_DATA_HOME/Tovrin, else ~/.local/share/Tovrin)");
    cli.add_flag("--headless", options.headless, "run with no window, on the virtual clock");
    cli.add_option("--screenshot", options.screenshot,
                   "write the last frame before exit as a PNG file (headless: drawn offscreen)");
    auto* inputOption = cli.add_option("--input", options.input,
                                       "feed scripted pointer events from FILE (headless only; "
                                       "the format is in the README)");
    int frames = 0;
    double seconds = 0;
    auto* framesOption =
        cli.add_option("--frames", frames, "stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOption = cli.add_option("--seconds", seconds, "stop after S seconds of game time")
                              ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = cli.exit(error);
        return {std::nullopt, status == 0 ? 0 : 2};
    }
    if (inputOption->count() > 0 && !options.headless) {
        std::cerr << "--input needs --headless: a window takes its pointer from the mouse\n";
        return {std::nullopt, 2};
    }
    if (framesOption->count() > 0) options.frames = frames;
    if (secondsOption->count() > 0) options.seconds = seconds;
    return {options, 0};
}

}  // namespace tovrin::app
