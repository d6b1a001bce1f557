#pragma once
// One vertex of a UI mesh, and the 8-bit colour form its colour is stored in.

#include "platform/base/Color.h"
#include "platform/graphics/Texture2D.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zindle::ui {

/// A colour with 8-bit channels, as vertex colours are kept.
using Color32 = Rgba8;

/// Rounds each channel of `color`, clamped to [0, 1], to 0 … 255.
inline Color32 ToColor32(const Color& color) {
    auto channel = [](float value) {
        float clamped = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

inline Color ToColor(const Color32& color) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

/// Position in the graphic's local space (its rect's pivot at the origin, y up), colour,
/// texture coordinates (0, 0 the texture's bottom left) and the rarely used normal and tangent.
struct UIVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};

    /// The vertex every new one starts from: origin, white, facing the viewer.
    static UIVertex simpleVert() { return {}; }
    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

}  // namespace zindle::ui
