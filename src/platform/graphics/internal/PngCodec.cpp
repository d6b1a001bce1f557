/*
 * Runs libpng over memory instead of files, with callbacks that read from a byte view or append to
 * a string. Decoding and encoding follow one pattern: create the libpng structs with a Failure
 * attached, run helpers that each set a jump point, destroy the structs whatever the outcome, then
 * turn the Failure into the error text. The pixel and row buffers belong to the outer functions,
 * so a jump into a helper leaves them intact.
 */
#include "platform/graphics/internal/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace zindle {

namespace {

// libpng reports failures by a long jump back to its caller. The functions that set the jump
// point hold nothing with a destructor, so the jump skips no clean-up; the message waits here.
struct Failure {
    char message[160] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    // Copies at most 159 characters; the last byte stays zero from the initialiser and ends the
    // string.
    std::strncpy(failure->message, message, sizeof(failure->message) - 1);
    // libpng requires that an error handler does not return. The jump lands in the setjmp of the
    // helper now running.
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

void ReadSource(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // Subtracting cannot wrap because `at` never passes `size`, whereas `at + count` might.
    // png_error does not return, so the copy is not reached.
    if (count > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// Reads the header and sets the conversions to RGBA; false on a fault.
bool ReadHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Scales small grey values to the full range: a 1-bit 1 becomes 255. Unpacking alone would
    // leave it at 1.
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte after the colour where the picture has no alpha by now; existing
    // alpha is kept.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // ReadRows writes into rows spaced width * 4 bytes apart, so any other row size must be
    // refused: 300 pixels need exactly 1200 bytes.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    // A new jump point is needed, since the one set in ReadHeader became invalid when that
    // function returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels fails as well.
    png_read_end(png, nullptr);
    return true;
}

void WriteTarget(png_structp png, png_bytep data, png_size_t count) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), count);
}

void FlushTarget(png_structp) {}

bool WriteRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::string Reason(const Failure& failure, const char* otherwise) {
    return failure.message[0] != '\0' ? failure.message : otherwise;
}

}  // namespace

bool DecodePngPixels(std::string_view bytes, PngPixels& out, std::string& error) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) {
        error = bytes.empty() ? "the file is empty" : "no PNG signature";
        return false;
    }
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either creation failed, so one test covers both.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    Source source{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    png_set_read_fn(png, &source, ReadSource);
    png_uint_32 width = 0, height = 0;
    bool read = ReadHeader(png, info, width, height);
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (read) {
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        read = ReadRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        error = Reason(failure, "unreadable picture data");
        return false;
    }
    // `out` is assigned only on success; a failed decode leaves it as it was.
    out = PngPixels{width, height, std::move(rgba)};
    return true;
}

bool EncodePngPixels(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                     std::string& png, std::string& error) {
    Failure failure;
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "out of memory";
        return false;
    }
    // WriteTarget appends, so old content would end up in front of the file. After a failure the
    // string may hold part of one.
    png.clear();
    png_set_write_fn(writer, &png, WriteTarget, FlushTarget);
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
    const bool written = WriteRows(writer, info, width, height, rows.data());
    png_destroy_write_struct(&writer, &info);
    if (!written) error = Reason(failure, "cannot write the picture");
    return written;
}

}  // namespace zindle
