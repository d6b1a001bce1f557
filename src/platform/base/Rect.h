#pragma once
// An axis-aligned rectangle: a corner and a size.

#include <glm/vec2.hpp>

namespace zindle {

/// A rectangle given by its minimum corner (x, y) and its size. In UI space (RectTransform) y
/// grows upward; in the immediate-mode UI (GUI::Label) it is in screen pixels with y downward.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Whether the point lies inside or on the border.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace zindle
