/*
 * Turns two kinds of input into a window size: a command line text and a JSON file. Both hold each
 * side to the same range through InRange. Bad text gives an empty result, while a bad file throws
 * with its path in the message.
 */
#include "app/WindowSettings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace tovrin::app {
namespace {

// Takes 64 bits so that a JSON number is checked before it is narrowed to int: 4294967297 is
// refused here, where a 32-bit cast first could have made it 1.
bool InRange(std::int64_t side) {
    return side >= 1 && side <= WindowSettings::kMaxSide;
}

std::optional<int> Side(std::string_view text) {
    int value = 0;
    // from_chars stops at the first character that is not part of the number, so the end is
    // checked too: "720x1280x2" leaves "1280x2" as the height, which stops at the second x and is
    // refused. An empty side is an error as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !InRange(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    const auto cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    const auto width = Side(std::string_view(text).substr(0, cross));
    const auto height = Side(std::string_view(text).substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return glm::ivec2{*width, *height};
}

WindowSettings WindowSettings::Load(const std::filesystem::path& appDataPath) {
    WindowSettings settings;
    const auto path = appDataPath / kFileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) return settings;
    std::stringstream text;
    text << file.rdbuf();
    const std::string shown = path.string();
    // With false as the last argument a syntax error gives a discarded value instead of nlohmann's
    // own exception.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw WindowSettingsError(shown + ": expected a JSON object");
    if (json.contains("title")) {
        if (!json["title"].is_string())
            throw WindowSettingsError(shown + ": \"title\" must be a text");
        settings.title = json["title"].get<std::string>();
    }
    const bool hasWidth = json.contains("width"), hasHeight = json.contains("height");
    if (hasWidth || hasHeight) {
        auto side = [&](const char* name) {
            // One of the two may be missing: looked up, not indexed.
            const auto value = json.find(name);
            if (value == json.end() || !value->is_number_integer() ||
                !InRange(value->get<std::int64_t>()))
                throw WindowSettingsError(shown +
                                          ": \"width\" and \"height\" must both be whole "
                                          "numbers of pixels from 1 to " +
                                          std::to_string(kMaxSide));
            return static_cast<int>(value->get<std::int64_t>());
        };
        settings.size = glm::ivec2{side("width"), side("height")};
    }
    return settings;
}

}  // namespace tovrin::app
