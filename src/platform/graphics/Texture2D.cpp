/*
 * Builds pictures from pixel arrays or PNG bytes and turns them back into PNG. DecodePng checks
 * the claimed size, lets DecodePngPixels do the decoding and passes the result through the
 * constructor, which checks the pixel count. Unreadable or oversized PNG data is reported by
 * nullptr and a message, while bad constructor arguments, failed encoding and coordinates outside
 * the picture throw.
 */
#include "platform/graphics/Texture2D.h"

#include "platform/base/ErrorOut.h"

#include <cstring>
#include <stdexcept>

#include "platform/graphics/internal/PngCodec.h"

namespace zindle {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<Rgba8> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture2D: width and height must be positive");
    // Tests the member because the parameter has been moved from. The sides are known to be
    // positive here and are widened first, so the product does not overflow int.
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("Texture2D: pixel count does not match width * height");
    SetName(std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::DecodePng(std::string_view bytes, std::string name,
                                                std::string* error) {
    // The size in the header is checked before anything is decoded: a tiny file may claim a
    // picture of many gigabytes.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    // The signature fills bytes 0 to 7, the chunk's length 8 to 11, its type 12 to 15, and width
    // and height 16 to 23, hence 24 bytes. Input that does not match goes on to the decoder, which
    // gives the reason.
    if (bytes.size() >= 24 && bytes.substr(0, 8) == kSignature && bytes.substr(12, 4) == "IHDR") {
        auto word = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                // Most significant byte first: 0, 0, 2, 0 gives 512. The cast stops a negative
                // char from sign-extending over the higher bytes.
                value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
            }
            return value;
        };
        const std::uint32_t width = word(16);
        const std::uint32_t height = word(20);
        // A side of 8192 passes and 8193 does not, so the decoded pixels take at most 8192 * 8192
        // * 4 bytes, 256 MiB.
        if (width > kMaxPictureSide || height > kMaxPictureSide) {
            SetError(error, "the picture is " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels; at most " +
                                std::to_string(kMaxPictureSide) + " on a side are read");
            return nullptr;
        }
    }
    PngPixels decoded;
    std::string problem;
    if (!DecodePngPixels(bytes, decoded, problem)) {
        SetError(error, "not a PNG picture: " + problem);
        return nullptr;
    }
    std::vector<Rgba8> pixels(static_cast<std::size_t>(decoded.width) * decoded.height);
    // Relies on Rgba8 being four bytes in the order r, g, b, a.
    std::memcpy(pixels.data(), decoded.rgba.data(), decoded.rgba.size());
    return std::make_shared<Texture2D>(std::move(name), static_cast<int>(decoded.width),
                                       static_cast<int>(decoded.height), std::move(pixels));
}

std::string Texture2D::EncodeToPng() const {
    static_assert(sizeof(Rgba8) == 4, "pixels are four bytes each");
    std::string png, problem;
    if (!EncodePngPixels(reinterpret_cast<const std::uint8_t*>(pixels_.data()),
                         static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_),
                         png, problem))
        throw std::runtime_error("EncodeToPng: " + problem);
    return png;
}

Rgba8 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture2D::GetPixel: (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") lies outside the texture");
    // Rows are stored one after another: in a texture 4 wide, (1, 2) is index 2 * 4 + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace zindle
