#pragma once
// PNG files to and from straight 8-bit RGBA pixels, over libpng. Every colour type and depth
// reads as RGBA: palettes and transparency chunks expanded, grey spread to the three channels,
// 16-bit channels cut to their high byte, interlaced files put together.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zindle {

struct PngPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Four bytes a pixel, rows top to bottom.
    std::vector<std::uint8_t> rgba;
};

/// Decodes `bytes` into `out`; false with the reason in `error` when they are not a whole PNG
/// file. The caller checks the size the header claims first.
bool DecodePngPixels(std::string_view bytes, PngPixels& out, std::string& error);
/// Encodes `width` x `height` RGBA pixels (four bytes each, rows top to bottom); false with
/// the reason in `error` when libpng refuses.
bool EncodePngPixels(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                     std::string& png, std::string& error);

}  // namespace zindle
