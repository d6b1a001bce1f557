/*
 * Checks how PNG bytes become a Texture2D: which sizes are accepted, how different pixel formats
 * end up as 8-bit RGBA, and what is reported for bytes that are no whole PNG. The direct tests
 * call DecodePng and read the result back through its size and GetPixel; another goes through
 * DecodeAssetFile, where the message also carries the file's path. A refusal is a null picture
 * plus a text in the caller's error string, so both are checked. The input is either a solid
 * picture from a helper, cut or patched where needed, or a complete file spelled out as bytes.
 */
#include "platform/graphics/Texture2D.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/resource/AssetDecoder.h"
#include "support/AssetFixtures.h"

namespace zindle {
namespace {

using namespace std::string_view_literals;

// Finds no asset for any reference. DecodeAssetFile has to be given a resolver, and a lone picture
// can be tested without a working one.
struct NoAssets : AssetResolver {
    std::shared_ptr<Object> Resolve(const AssetRef&, std::type_index) override { return nullptr; }
};

TEST(Texture2DTest, PicturesLargerThanTheLimitAreRefusedBeforeDecoding) {
    struct Case {
        int width, height;
        bool read;
    };
    // The limit is inclusive: 8192 is read and 8193 is not. Width and height are tried separately,
    // with the other side at 1, so that a check on one side can't hide a missing check on the
    // other and the pictures stay small.
    for (const Case& c :
         {Case{8192, 1, true}, Case{1, 8192, true}, Case{8193, 1, false}, Case{1, 8193, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string error;
        auto picture = Texture2D::DecodePng(tovrin::test::SolidPng(c.width, c.height, {1, 2, 3, 4}),
                                            "big", &error);
        EXPECT_EQ(picture != nullptr, c.read) << error;
        if (!c.read) {
            // The whole message is compared, for example "the picture is 8193x1 pixels; at most
            // 8192 on a side are read".
            EXPECT_EQ(error, std::string("the picture is ") + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) +
                                 " pixels; at most 8192 on a side are read");
        }
    }
}

TEST(Texture2DTest, ATinyFileClaimingAHugePictureIsRefusedNamingTheFile) {
    std::string png = tovrin::test::SolidPng(2, 2, {1, 2, 3, 4});
    // Width and height in the header: 60000 x 60000, about 14 GB of pixels.
    const std::string side("\x00\x00\xea\x60", 4);
    // A PNG starts with 8 signature bytes, then 4 for the length and 4 for the name of the header
    // chunk, so the width is at offset 16 and the height at 20. Both are big-endian: 0xea60 =
    // 60000. The string was built with an explicit length because its first byte is zero.
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    NoAssets resolver;
    std::string error;
    // The short name and the full path are passed separately; the message expected below begins
    // with the path.
    auto asset = DecodeAssetFile("Big.png", png, "bundles/d/Big.png", resolver, &error);
    EXPECT_FALSE(asset);
    EXPECT_EQ(
        error,
        "bundles/d/Big.png: the picture is 60000x60000 pixels; at most 8192 on a side are read");
}

TEST(Texture2DTest, DecodesEveryKindOfPngToStraightRgba) {
    // Small files of each colour type, depth and layout, written by hand; 16-bit channels keep
    // their high byte.
    struct Case {
        const char* kind;
        // A view made with the sv suffix takes its length from the literal. The zero bytes inside
        // a PNG would end a plain C string early.
        std::string_view bytes;
        int width, height;
        // Row by row from the top, the pixel at (x, y) being element y * width + x.
        std::vector<Rgba8> pixels;
    };
    // Formats without transparency are expected with alpha 255, and grey is repeated in red, green
    // and blue. A keyed colour keeps its channels and gets alpha 0: (1, 2, 3) becomes {1, 2, 3,
    // 0}. Colours are not multiplied by alpha, as {250, 250, 250, 0} shows.
    const Case cases[] = {
        {"palette with transparency",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x02\x00\x00\x00\x01\x08\x03\x00\x00\x00\xc3\xfc\x8f\xb8\x00\x00\x00"
         "\x06\x50\x4c\x54\x45\xff\x00\x00\x00\x00\xff\x6c\xa1\xfd\x8e\x00\x00\x00"
         "\x01\x74\x52\x4e\x53\x80\xad\x5e\x5b\x46\x00\x00\x00\x0b\x49\x44\x41\x54"
         "\x78\x9c\x63\x60\x60\x04\x00\x00\x04\x00\x02\xbf\x7a\x3f\x4a\x00\x00\x00"
         "\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
         2,
         1,
         {{255, 0, 0, 128}, {0, 0, 255, 255}}},
        {"grey",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x02\x00\x00\x00\x01\x08\x00\x00\x00\x00\xd1\x49\x20\x56\x00\x00\x00"
         "\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x38\x01\x00\x00\xcb\x00\xc9\x69\xc8"
         "\xc3\x6c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
         2,
         1,
         {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"grey with alpha",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x02\x00\x00\x00\x01\x08\x04\x00\x00\x00\x5e\x2b\xb7\x01\x00\x00\x00"
         "\x0d\x49\x44\x41\x54\x78\x9c\x63\x30\xb2\xf9\xc5\x00\x00\x03\x75\x01\x69"
         "\x1f\x79\xe6\x31\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
         2,
         1,
         {{50, 50, 50, 60}, {250, 250, 250, 0}}},
        {"colour without alpha",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00"
         "\x0f\x49\x44\x41\x54\x78\x9c\x63\x60\x64\x62\x66\x61\x65\x03\x00\x00\x3f"
         "\x00\x16\x21\xba\xd4\x54\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
         2,
         1,
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"colour keyed transparent",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00"
         "\x06\x74\x52\x4e\x53\x00\x01\x00\x02\x00\x03\xc9\x4b\xab\xf5\x00\x00\x00"
         "\x0f\x49\x44\x41\x54\x78\x9c\x63\x60\x64\x62\x66\x61\x65\x03\x00\x00\x3f"
         "\x00\x16\x21\xba\xd4\x54\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
         2,
         1,
         {{1, 2, 3, 0}, {4, 5, 6, 255}}},
        {"16 bits a channel",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x01\x00\x00\x00\x01\x10\x06\x00\x00\x00\x4f\x85\x18\xca\x00\x00\x00"
         "\x11\x49\x44\x41\x54\x78\x9c\x63\x10\xfa\xdf\xc0\xc8\xf0\xff\x3f\x03\x00"
         "\x0f\x92\x03\x91\x7d\xe2\x55\xd7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
         "\x60\x82"sv,
         1,
         1,
         {{0x12, 0x80, 0x00, 0xff}}},
        {"1-bit grey",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x02\x00\x00\x00\x01\x01\x00\x00\x00\x00\xdc\x59\x42\x27\x00\x00\x00"
         "\x0a\x49\x44\x41\x54\x78\x9c\x63\x68\x00\x00\x00\x82\x00\x81\x77\xcd\x72"
         "\xb6\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
         2,
         1,
         {{255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"interlaced",
         "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
         "\x00\x03\x00\x00\x00\x03\x08\x06\x00\x00\x01\x21\x2f\x85\x29\x00\x00\x00"
         "\x35\x49\x44\x41\x54\x78\x9c\x01\x2a\x00\xd5\xff\x00\x00\x64\xc8\xff\x00"
         "\x02\x66\xc8\xd7\x00\x14\x64\xc6\x87\x16\x66\xc6\x5f\x00\x01\x65\xc8\xeb"
         "\x00\x15\x65\xc6\x73\x00\x0a\x64\xc7\xc3\x0b\x65\xc7\xaf\x0c\x66\xc7\x9b"
         "\x5a\x17\x11\x17\x04\xca\x3e\x81\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
         "\x60\x82"sv,
         3,
         3,
         {{0, 100, 200, 255},
          {1, 101, 200, 235},
          {2, 102, 200, 215},
          {10, 100, 199, 195},
          {11, 101, 199, 175},
          {12, 102, 199, 155},
          {20, 100, 198, 135},
          {21, 101, 198, 115},
          {22, 102, 198, 95}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string error;
        auto picture = Texture2D::DecodePng(c.bytes, "kind", &error);
        // These are ASSERTs because the lines after them use the picture and index the expected
        // pixels by its size. A failure ends the whole test, so later kinds are not tried.
        ASSERT_TRUE(picture) << error;
        ASSERT_EQ(picture->width(), c.width);
        ASSERT_EQ(picture->height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // In the interlaced 3 x 3 case, (2, 1) is element 1 * 3 + 2 = 5, which is {12,
                // 102, 199, 155}.
                const Rgba8 want = c.pixels[static_cast<std::size_t>(y * c.width + x)];
                const Rgba8 got = picture->GetPixel(x, y);
                // The channels are cast to int because a stream prints 8-bit integers as
                // characters.
                EXPECT_EQ(got, want) << "at " << x << "," << y << ": " << int(got.r) << " "
                                     << int(got.g) << " " << int(got.b) << " " << int(got.a);
            }
    }
}

TEST(Texture2DTest, AnythingButAWholePngIsRefused) {
    // Half of this file is one of the broken inputs, and the whole of it is decoded at the end,
    // which shows that the cut is what made it unreadable.
    const std::string png = tovrin::test::SolidPng(4, 4, {1, 2, 3, 4});
    for (const std::string& bytes :
         {png.substr(0, png.size() / 2), std::string("GIF89a\x01\x00"), std::string()}) {
        std::string error;
        EXPECT_FALSE(Texture2D::DecodePng(bytes, "broken", &error));
        // Searching backwards from position 0 can match at the very start only, so this tests for
        // a prefix. The rest of the message is left open, as it may differ between the inputs.
        EXPECT_EQ(error.rfind("not a PNG picture: ", 0), 0u) << error;
    }
    auto back = Texture2D::DecodePng(png, "whole");
    ASSERT_TRUE(back);
    // The last pixel of the last row, so the data was read to its end.
    EXPECT_EQ(back->GetPixel(3, 3), (Rgba8{1, 2, 3, 4}));
}

}  // namespace
}  // namespace zindle
