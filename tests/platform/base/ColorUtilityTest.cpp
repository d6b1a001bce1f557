// Colour texts in HTML notation and by name.

#include "platform/base/ColorUtility.h"

#include <gtest/gtest.h>

namespace zindle {
namespace {

TEST(ColorUtilityTest, ParsesHtmlNotationAndNames) {
    // An empty color marks a text that must be refused.
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // In the short form each digit is doubled, so the 8 of "#F008" becomes 0x88 and the alpha
    // 136/255. Without alpha digits the alpha is 1.
    const Case cases[] = {
        {"#f00", Color{1, 0, 0, 1}},
        {"#F008", Color{1, 0, 0, 0x88 / 255.0f}},
        {"#00ff00", Color{0, 1, 0, 1}},
        {"#0000FF80", Color{0, 0, 1, 0x80 / 255.0f}},
        {"White", Color{1, 1, 1, 1}},
        {"grey", Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"#12345", std::nullopt},
        {"#gg0000", std::nullopt},
        {"00ff00", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"nonsense", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text), c.color) << c.text;
        // The same refusals give Color::Clear() here, so a caller of ParseOrClear cannot tell a
        // bad text from a clear colour.
        EXPECT_EQ(ColorUtility::ParseOrClear(c.text), c.color.value_or(Color::Clear())) << c.text;
    }
}

}  // namespace
}  // namespace zindle
