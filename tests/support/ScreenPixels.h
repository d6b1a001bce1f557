#pragma once
// Reading a renderer's drawn screen in tests: single pixels and the region a drawing changed.

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/base/Rect.h"
#include "platform/graphics/Renderer.h"

namespace zindle {
// Failure messages show pixels as numbers rather than as raw bytes.
inline void PrintTo(const Rgba8& pixel, std::ostream* out) {
    *out << "rgba(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", "
         << int(pixel.a) << ")";
}
}  // namespace zindle

namespace tovrin::test {

class ScreenPixels {
  public:
    explicit ScreenPixels(const zindle::Renderer& renderer)
        : width_(renderer.width()), height_(renderer.height()), pixels_(renderer.ReadPixels()) {}

    zindle::Rgba8 At(int x, int y) const {
        return pixels_.at(static_cast<std::size_t>(y) * width_ + x);
    }

    /// The smallest rectangle holding every pixel that differs from `background`; nullopt when
    /// none does.
    std::optional<zindle::Rect> ChangedBounds(zindle::Rgba8 background) const {
        int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (At(x, y) == background) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return std::nullopt;
        return zindle::Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }

  private:
    int width_;
    int height_;
    std::vector<zindle::Rgba8> pixels_;
};

}  // namespace tovrin::test
