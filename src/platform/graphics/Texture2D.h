#pragma once
// A picture in memory: RGBA pixels, 8 bits per channel. No renderer is needed to hold one; the
// renderer uploads it when it first draws it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace zindle {

/// One pixel: red, green, blue, alpha, each 0..255.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class Texture2D : public Object {
  public:
    /// `pixels` holds width * height pixels, rows top to bottom, each left to right. Throws
    /// std::invalid_argument when a size is not positive or the pixel count does not match.
    Texture2D(std::string name, int width, int height, std::vector<Rgba8> pixels);

    /// The largest picture side DecodePng accepts, in pixels.
    static constexpr std::uint32_t kMaxPictureSide = 8192;
    /// Decodes PNG bytes (any colour type; converted to RGBA). Returns nullptr and sets `*error`
    /// (when given) if the bytes are not a PNG picture or it is larger than kMaxPictureSide on a
    /// side (checked before decoding). Needs no video driver.
    static std::shared_ptr<Texture2D> DecodePng(std::string_view bytes, std::string name,
                                                std::string* error = nullptr);
    /// The picture as PNG bytes (RGBA). Throws std::runtime_error if encoding fails.
    std::string EncodeToPng() const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Every pixel, rows top to bottom.
    const std::vector<Rgba8>& Pixels() const { return pixels_; }
    /// The pixel at column x, row y counted from the top. Throws std::out_of_range outside.
    Rgba8 GetPixel(int x, int y) const;

  private:
    int width_;
    int height_;
    std::vector<Rgba8> pixels_;
};

}  // namespace zindle
