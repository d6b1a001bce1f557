/*
 * Turns the command line into PlayerOptions, or into an exit status when there is nothing to run.
 * CLI11 first fills the fields and a few local strings it was given by reference; nothing is
 * parsed before ParseCommandLine. The strings are then converted by small helpers that answer
 * nullopt for text they refuse, and the combinations of options are checked. The first problem
 * found returns at once through UsageError with no options, so a caller sees either a complete,
 * checked set or none.
 */
#include "app/PlayerOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/ProgramVersion.h"
#include "app/WindowSettings.h"

namespace tovrin::app {
namespace {

constexpr const char* kProgram = "tovrin";

// The end pointer must reach the end of the text, so a number with a tail is refused: "12x" stops
// at the x. Empty text and values too big for an int come back as an error from from_chars, and 0
// and negatives fail the last test.
std::optional<int> PositiveWholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// Parses into an int, wider than a port, so that "70000" is read whole and then refused by the
// range test rather than wrapped. 0 is allowed, since it asks for a free port.
std::optional<int> PortNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

// The unsigned from_chars takes no minus sign, so "-1" is an error and does not wrap to a huge
// seed. 0 is a valid seed, and a value of 2^64 or more is refused as out of range.
std::optional<std::uint64_t> Seed(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// strtod skips leading blanks by itself, so they are refused first, in line with the from_chars
// helpers. It also reads "inf" and "nan" and turns "1e400" into infinity; the isfinite test drops
// these. "0.5" and "2e1" (20) pass.
std::optional<double> PositiveNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// Exact, lower-case names only. "info" is the Line level, the same one PlayerOptions starts with,
// so naming it equals leaving the option out.
std::optional<zindle::LogLevel> LogLevelNamed(const std::string& name) {
    if (name == "error") return zindle::LogLevel::Error;
    if (name == "warning") return zindle::LogLevel::Warning;
    if (name == "info") return zindle::LogLevel::Line;
    if (name == "debug") return zindle::LogLevel::Debug;
    return std::nullopt;
}

}  // namespace

ParsedOptions ParsePlayerOptions(int argc, const char* const* argv, std::string defaultAppData) {
    PlayerOptions options;
    // Set before the option is registered, because capture_default_str takes the value held at
    // that moment for the help text.
    options.appData = std::move(defaultAppData);
    CLI::App cli{"tovrin: plays the game from a packaged content folder"};
    // The option object is kept for its count(): appData holds the default even when the option is
    // not given, so the string alone cannot tell.
    auto* appDataOption = cli.add_option("--app-data", options.appData,
                                         "application data path (the packaged content to run)")
                              ->capture_default_str();
    cli.add_option("SRC", options.source,
                   "a content source tree (as content/ is) to pack into the cache and run");
    cli.add_flag("--watch", options.watch,
                 "with SRC: restart the game when a file under it changes");
    cli.add_flag("--fresh", options.fresh, "unpack the content into the data folder again");
    cli.add_option("--data-dir", options.dataDir,
                   "persistent data path, where the data folder and the settings live "
                   "(default: $XDG_DATA_HOME/Tovrin, else ~/.local/share/Tovrin)");
    cli.add_flag("--headless", options.headless, "run with no window, on the virtual clock");
    cli.add_option("--screenshot", options.screenshot,
                   "write the last frame before exit as a PNG file (headless: drawn offscreen)");
    auto* inputOption = cli.add_option("--input", options.input,
                                       "feed scripted pointer events from FILE (headless only; "
                                       "the format is in the README)");
    cli.add_option("--lua-stubs", options.luaStubs,
                   "write editor annotation files of the script API into DIR, then exit");
    cli.add_option("--api-doc", options.apiDoc,
                   "rewrite the member reference section of FILE (docs/script-api.md), then exit");
    cli.add_flag("--allow-errors", options.allowErrors,
                 "end a headless run with status 0 even when script errors or native exceptions "
                 "were logged (otherwise 3)");
    std::string debugPort;
    auto* debugPortOption = cli.add_option(
        "--debug-port", debugPort,
        "serve the script debugger (Debug Adapter Protocol) on 127.0.0.1:PORT (0: a free port)");
    cli.add_flag("--debug-wait", options.debugWait,
                 "with --debug-port: hold the boot until a debugger client is configured");
    cli.set_version_flag("--version", std::string("tovrin ") + kProgramVersion);
    // Read as text and checked here, so that a bad value gets a plain message.
    std::string frames;
    std::string seconds;
    auto* framesOption = cli.add_option("--frames", frames, "stop after N frames");
    auto* secondsOption = cli.add_option("--seconds", seconds, "stop after S seconds of game time");
    std::string seed;
    auto* seedOption = cli.add_option(
        "--seed", seed, "seed the engine's random generator with N, so a run repeats itself");
    std::string window;
    auto* windowOption = cli.add_option(
        "--window", window,
        "open the window at WxH pixels (default: the content's config/window.json, else the "
        "largest that fits the display)");
    std::string logLevel;
    auto* logLevelOption =
        cli.add_option("--log-level", logLevel,
                       "print lines of this level and above: error, warning, info "
                       "(the default) or debug (per-object and per-event detail)");
    // Fills the bound variables. A status here means that parsing already ended the run, as --help
    // does, and the checks below are skipped.
    if (auto status = ParseCommandLine(cli, kProgram, argc, argv)) return {std::nullopt, *status};
    if (inputOption->count() > 0 && !options.headless) {
        return {std::nullopt,
                UsageError(kProgram,
                           "--input needs --headless: a window takes its pointer from the mouse")};
    }
    // Tests whether --app-data was given, not whether appData is empty: with only SRC on the
    // command line the default path is still in appData, and that is no conflict.
    if (!options.source.empty() && appDataOption->count() > 0) {
        return {std::nullopt,
                UsageError(kProgram,
                           "give SRC (a source tree) or --app-data (packed content), not both")};
    }
    if (options.watch && options.source.empty()) {
        return {std::nullopt,
                UsageError(kProgram, "--watch needs SRC, the content source tree to watch")};
    }
    // Keyed on count(), so an empty value given on purpose is still parsed and refused instead of
    // passing for an absent option.
    if (debugPortOption->count() > 0) {
        options.debugPort = PortNumber(debugPort);
        // Asks whether the optional holds a value, not whether the port is nonzero: "--debug-port
        // 0" gives an optional holding 0 and passes.
        if (!options.debugPort) {
            return {std::nullopt,
                    UsageError(kProgram,
                               "--debug-port: expected a port from 0 to 65535, got " + debugPort)};
        }
    } else if (options.debugWait) {
        // Without a port no client could ever attach, so the wait would have no end.
        return {std::nullopt, UsageError(kProgram, "--debug-wait needs --debug-port")};
    }
    // Left out, the field stays nullopt, which means no limit; a given value must be at least 1.
    if (framesOption->count() > 0) {
        options.frames = PositiveWholeNumber(frames);
        if (!options.frames) {
            return {
                std::nullopt,
                UsageError(kProgram, "--frames: expected a positive whole number, got " + frames)};
        }
    }
    if (secondsOption->count() > 0) {
        options.seconds = PositiveNumber(seconds);
        if (!options.seconds) {
            return {std::nullopt,
                    UsageError(kProgram, "--seconds: expected a positive number, got " + seconds)};
        }
    }
    if (seedOption->count() > 0) {
        options.seed = Seed(seed);
        if (!options.seed) {
            return {std::nullopt,
                    UsageError(kProgram, "--seed: expected a whole number from 0, got " + seed)};
        }
    }
    // The headless check comes before the size is parsed, so with --headless even a malformed size
    // gets the message about the missing window.
    if (windowOption->count() > 0) {
        if (options.headless) {
            return {std::nullopt,
                    UsageError(kProgram, "--window needs a window: a headless run has none")};
        }
        options.window = ParseWindowSize(window);
        if (!options.window) {
            return {
                std::nullopt,
                UsageError(kProgram,
                           "--window: expected WIDTHxHEIGHT in pixels (720x1280), got " + window)};
        }
    }
    // Goes through a local optional because options.logLevel is a plain value; when the option is
    // absent its default of Line stands.
    if (logLevelOption->count() > 0) {
        const auto level = LogLevelNamed(logLevel);
        if (!level) {
            return {
                std::nullopt,
                UsageError(kProgram,
                           "--log-level: expected error, warning, info or debug, got " + logLevel)};
        }
        options.logLevel = *level;
    }
    // Status 0 also comes with --help, but without options, so a caller has to test the optional
    // and not the status to know whether to run.
    return {options, 0};
}

}  // namespace tovrin::app
