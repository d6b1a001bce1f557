#pragma once
// A colour gradient over positions 0 … 1: colour keys and alpha keys, blended linearly.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <vector>

#include "platform/base/Color.h"

namespace zindle {

/// Colour keys are (r, g, b, time), alpha keys (alpha, time); keys need not be sorted. Between
/// two keys a channel blends linearly; before the first key and after the last it holds the
/// nearest key's value; without keys it is 1. Positions outside 0 … 1 count as the nearest end.
struct Gradient {
    std::vector<glm::vec4> colorKeys;
    std::vector<glm::vec2> alphaKeys;

    /// A gradient from `from` at 0 to `to` at 1.
    static Gradient Between(const Color& from, const Color& to) {
        return {{{from.r, from.g, from.b, 0.0f}, {to.r, to.g, to.b, 1.0f}},
                {{from.a, 0.0f}, {to.a, 1.0f}}};
    }

    Color Evaluate(float time) const {
        time = time == time ? std::clamp(time, 0.0f, 1.0f) : 0.0f;
        const glm::vec4 rgb = Blend(colorKeys, time, glm::vec4(1.0f));
        const glm::vec2 alpha = Blend(alphaKeys, time, glm::vec2(1.0f));
        return {rgb.x, rgb.y, rgb.z, alpha.x};
    }

    bool operator==(const Gradient&) const = default;

  private:
    /// The key's time is its last component; the value blends the others.
    template <class Key>
    static Key Blend(std::vector<Key> keys, float time, Key none) {
        if (keys.empty()) return none;
        constexpr int t = Key::length() - 1;
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return a[t] < b[t]; });
        if (time <= keys.front()[t]) return keys.front();
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (time > keys[i][t]) continue;
            const float span = keys[i][t] - keys[i - 1][t];
            const float f = span > 0.0f ? (time - keys[i - 1][t]) / span : 1.0f;
            return keys[i - 1] + (keys[i] - keys[i - 1]) * f;
        }
        return keys.back();
    }
};

}  // namespace zindle
