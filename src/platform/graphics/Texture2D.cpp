/*
 * Turns PNG bytes into a checked block of RGBA pixels and back again, working through SDL surfaces
 * that last only for the duration of a call. Decoding vets the size in the header, lets SDL_image
 * decode, converts the result to one byte layout and copies its rows into a vector that the
 * constructor validates. Encoding goes the other way: a surface borrows the stored pixels and
 * SDL_image writes it through a stream that grows a string. Decoding reports bad input through an
 * error string and a null result, while the constructor, encoding and pixel access throw.
 */
#include "platform/graphics/Texture2D.h"

#include "platform/base/ErrorOut.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace zindle {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A write-only stream that appends to a string: SDL's memory streams need their size up front,
// and the size of a PNG is known only once it is written.
SDL_RWops* StringWriter(std::string& target) {
    // The stream keeps a bare pointer to `target`, so the string must stay in place until the
    // stream is closed.
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &target;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // The PNG writer only asks where it is; appending is all it needs.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes: size 4 with count 2 appends 8
        // bytes and returns 2.
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, std::vector<Rgba8> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture2D: width and height must be positive");
    // Both factors are widened before multiplying, since 65536 x 65536 would overflow an int.
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("Texture2D: pixel count does not match width * height");
    SetName(std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::DecodePng(std::string_view bytes, std::string name,
                                                std::string* error) {
    // The size in the header is checked before anything is decoded: a tiny file may claim a
    // picture of many gigabytes.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    // The 24 bytes cover the signature (8), chunk length (4), "IHDR" (4), width (4) and height
    // (4). Anything else is left for the decoder to judge.
    if (bytes.size() >= 24 && bytes.substr(0, 8) == kSignature && bytes.substr(12, 4) == "IHDR") {
        auto word = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                // Big-endian: the bytes 00 00 02 00 give 512. The cast stops a byte above 127 from
                // being sign-extended.
                value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
            }
            return value;
        };
        const std::uint32_t width = word(16);
        const std::uint32_t height = word(20);
        if (width > kMaxPictureSide || height > kMaxPictureSide) {
            SetError(error, "the picture is " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels; at most " +
                                std::to_string(kMaxPictureSide) + " on a side are read");
            return nullptr;
        }
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    // The type hint keeps other picture formats out: a texture asset is a PNG.
    Surface decoded(IMG_LoadTyped_RW(source, 1, "PNG"));
    if (!decoded) {
        SetError(error, std::string("not a PNG picture: ") + IMG_GetError());
        return nullptr;
    }
    // RGBA32 means the bytes r, g, b, a in memory order on any platform, which lets rows be copied
    // straight into Rgba8.
    Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        SetError(error, std::string("cannot convert the picture to RGBA: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<Rgba8> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may end in padding, so the source steps by pitch and the destination by
        // width: with width 3, row 2 starts at pixel 6.
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w], rows + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * sizeof(Rgba8));
    }
    return std::make_shared<Texture2D>(std::move(name), rgba->w, rgba->h, std::move(pixels));
}

std::string Texture2D::EncodeToPng() const {
    // SDL only reads the pixels here, although the call takes them as writable.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(pixels_.data()), width_, height_, 32,
        width_ * static_cast<int>(sizeof(Rgba8)), SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(std::string("EncodeToPng: ") + SDL_GetError());
    std::string png;
    SDL_RWops* target = StringWriter(png);
    // The final 1 makes SDL_image close the stream, which frees it but leaves `png` intact.
    if (!target || IMG_SavePNG_RW(surface.get(), target, 1) != 0)
        throw std::runtime_error(std::string("EncodeToPng: ") + IMG_GetError());
    return png;
}

Rgba8 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture2D::GetPixel: (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") lies outside the texture");
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace zindle
