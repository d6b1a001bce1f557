#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/Log.h"

namespace tovrin::app {

struct PlayerOptions {
    /// The application data path: the packaged content the player runs.
    std::string appData;
    /// The writable persistent data path; empty means the default for this user.
    std::string dataDir;
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    /// A PNG file to write the last drawn frame to when the run ends; empty for none.
    std::string screenshot;
    /// A file of scripted pointer events for a headless run; empty for none.
    std::string input;
    /// A content source tree to pack and run in place of packed content; empty for none.
    std::string source;
    /// With a source tree: restart the game whenever a file under it changes.
    bool watch = false;
    /// Unpack the content into the data folder again, whatever the folder holds.
    bool fresh = false;
    /// Folders and files written from the bindings instead of a run: the editor stubs, and the
    /// document whose member reference is rewritten; empty for none.
    std::string luaStubs;
    std::string apiDoc;
    /// A headless run that logged failures (script errors, native exceptions) still ends with
    /// status 0.
    bool allowErrors = false;
    /// The least severe lines printed: --log-level error, warning, info (the default) or debug.
    zindle::LogLevel logLevel = zindle::LogLevel::Line;
    /// The window's size in pixels (--window WxH); none: the content's or the display's.
    std::optional<glm::ivec2> window;
    /// The loopback port of the script debugger (0: any free one); none without it. With
    /// debugWait the boot waits for a client's configuration.
    std::optional<int> debugPort;
    bool debugWait = false;
    /// The seed of the engine's random generator, which makes a run's draws repeatable; none:
    /// a fresh seed each run.
    std::optional<std::uint64_t> seed;
};

/// Parses the command line. Returns the options, or the exit status when parsing ended the
/// run (--help prints usage and gives 0; a bad option prints the problem and gives 2).
struct ParsedOptions {
    std::optional<PlayerOptions> options;
    int exitStatus = 0;
};
ParsedOptions ParsePlayerOptions(int argc, const char* const* argv, std::string defaultAppData);

}  // namespace tovrin::app
