#pragma once
// How the player's window opens: its title and size, from the content's config/window.json and
// the command line's --window.

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace tovrin::app {

/// config/window.json is malformed; the message names the file and the problem.
class WindowSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    /// The window's title (the file's "title").
    std::string title = "Tovrin";
    /// Its size in pixels when it opens (the file's "width" and "height"); none: the largest of
    /// the screen's shape that fits the display.
    std::optional<glm::ivec2> size;

    /// The file's path, relative to the application data path.
    static constexpr const char* kFileName = "config/window.json";
    /// Sizes beyond this many pixels a side are refused.
    static constexpr int kMaxSide = 16384;

    /// Reads the settings of the content in `appDataPath`; the defaults when it has no such file.
    /// Throws WindowSettingsError for a file that is not a JSON object, a title that is not a
    /// text, or a width and height that are not both whole numbers from 1 to kMaxSide.
    static WindowSettings Load(const std::filesystem::path& appDataPath);
};

/// "WIDTHxHEIGHT" ("720x1280"), each side a whole number from 1 to WindowSettings::kMaxSide.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text);

}  // namespace tovrin::app
