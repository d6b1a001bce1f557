#pragma once
// Four margins of a rectangle, in UI units.

#include <glm/vec4.hpp>

#include <cmath>

namespace zindle::ui {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    /// As (left, right, top, bottom), the form scene files use.
    glm::vec4 ToVec4() const {
        return {static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                static_cast<float>(bottom)};
    }
    /// Rounds each value to the nearest integer.
    static RectOffset FromVec4(glm::vec4 value) {
        auto round = [](float v) { return static_cast<int>(std::lround(v)); };
        return {round(value.x), round(value.y), round(value.z), round(value.w)};
    }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace zindle::ui
