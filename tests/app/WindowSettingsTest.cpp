/*
 * Loads config/window.json from a temporary app folder and parses window sizes given as text. A
 * missing file or a missing size is normal and leaves the defaults, while a malformed file throws
 * WindowSettingsError. A bad size text throws nothing and gives an empty result.
 */
#include "app/WindowSettings.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace tovrin::app {
namespace {

using test::TempDir;

TEST(WindowSettingsTest, TheContentMaySetTheTitleAndTheSize) {
    TempDir app;
    const WindowSettings none = WindowSettings::Load(app.Path());
    EXPECT_EQ(none.title, "Tovrin");
    EXPECT_FALSE(none.size);

    app.Write("config/window.json", R"({"title": "Hello", "width": 540, "height": 960})");
    const WindowSettings set = WindowSettings::Load(app.Path());
    EXPECT_EQ(set.title, "Hello");
    EXPECT_EQ(set.size, (glm::ivec2{540, 960}));

    app.Write("config/window.json", R"({"title": "Only a title"})");
    EXPECT_FALSE(WindowSettings::Load(app.Path()).size);
}

TEST(WindowSettingsTest, AMalformedFileIsRefusedNamingItAndTheProblem) {
    // Width and height come together, so 540 alone is refused, as are zero, a fraction, a string
    // and the too large 99999.
    const char* files[] = {
        "not json",
        "[540, 960]",
        R"({"title": 7})",
        R"({"width": 540})",
        R"({"width": 540, "height": 0})",
        R"({"width": 540, "height": 960.5})",
        R"({"width": 540, "height": 99999})",
        R"({"width": "540", "height": 960})",
    };
    for (const char* file : files) {
        // A new folder for each case, so none reads the file of the one before.
        TempDir app;
        app.Write("config/window.json", file);
        try {
            WindowSettings::Load(app.Path());
            ADD_FAILURE() << "accepted " << file;
        } catch (const WindowSettingsError& error) {
            EXPECT_NE(std::string(error.what()).find("config/window.json: "), std::string::npos)
                << error.what();
        }
    }
}

TEST(WindowSettingsTest, WindowSizesOnTheCommandLine) {
    EXPECT_EQ(ParseWindowSize("720x1280"), (glm::ivec2{720, 1280}));
    EXPECT_EQ(ParseWindowSize("1x16384"), (glm::ivec2{1, 16384}));
    // Both sides run from 1 to 16384, so 0 and 16385 lie just outside. The whole text has to
    // match: signs, spaces, exponents and trailing parts are refused.
    for (const char* bad : {"", "720", "720x", "x1280", "0x10", "10x16385", "720X1280", "-5x10",
                            " 720x1280", "720x1280x2", "7e2x1280"}) {
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
    }
}

}  // namespace
}  // namespace tovrin::app
