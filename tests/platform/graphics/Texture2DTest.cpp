/*
 * Checks the limit of 8192 pixels on a side for pictures, both when PNG bytes are decoded directly
 * and when they arrive as a named asset file. Either way a refused picture comes back as null,
 * with the reason in the error string.
 */
#include "platform/graphics/Texture2D.h"

#include <gtest/gtest.h>

#include "platform/resource/AssetDecoder.h"
#include "support/AssetFixtures.h"

namespace zindle {
namespace {

// Finds nothing for any reference; the picture decoded with it is expected to be refused.
struct NoAssets : AssetResolver {
    std::shared_ptr<Object> Resolve(const AssetRef&, std::type_index) override { return nullptr; }
};

TEST(Texture2DTest, PicturesLargerThanTheLimitAreRefusedBeforeDecoding) {
    struct Case {
        int width, height;
        bool read;
    };
    // The pairs straddle the limit in each direction. The other side is 1, so it is the length of
    // a side that counts and not the area.
    for (const Case& c :
         {Case{8192, 1, true}, Case{1, 8192, true}, Case{8193, 1, false}, Case{1, 8193, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string error;
        auto picture = Texture2D::DecodePng(tovrin::test::SolidPng(c.width, c.height, {1, 2, 3, 4}),
                                            "big", &error);
        EXPECT_EQ(picture != nullptr, c.read) << error;
        if (!c.read) {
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
    // A PNG stores its width at byte 16 and its height at byte 20, high byte first: 0xea60 is
    // 60000. The header's checksum no longer matches after this, yet the size is what must be
    // reported.
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    NoAssets resolver;
    std::string error;
    auto asset = DecodeAssetFile("Big.png", png, "bundles/d/Big.png", resolver, &error);
    EXPECT_FALSE(asset);
    EXPECT_EQ(
        error,
        "bundles/d/Big.png: the picture is 60000x60000 pixels; at most 8192 on a side are read");
}

}  // namespace
}  // namespace zindle
