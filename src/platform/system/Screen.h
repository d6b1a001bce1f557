#pragma once
// The screen size as the running engine's application reports it.

#include <glm/vec2.hpp>

namespace zindle {

class Engine;

/// Reads Application::screenWidth/Height of the current engine; 1080 x 1920 (the portrait
/// design size) when no engine runs or it has no Application.
struct Screen {
    static int width();
    static int height();
    /// (width, height) in pixels.
    static glm::vec2 size();
    /// The screen size of `engine`'s application, or the design size when it has none.
    static glm::vec2 SizeOf(const Engine& engine);
};

}  // namespace zindle
