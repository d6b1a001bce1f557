/*
 * Checks that a material takes its render queue from its JSON description, or the default if none
 * is given, and that errors name the file.
 */
#include "platform/graphics/Material.h"

#include <gtest/gtest.h>

namespace zindle {
namespace {

TEST(MaterialTest, TheRenderQueueIsReadFromTheFileAndDefaultsToTheUis) {
    EXPECT_EQ(Material("Plain", MaterialDescription::Parse("{}", "Plain.mat.json")).renderQueue(),
              Material::kDefaultRenderQueue);
    Material glow("Glow", MaterialDescription::Parse(R"({"renderQueue": 3100})", "Glow.mat.json"));
    EXPECT_EQ(glow.renderQueue(), 3100);
    // Neither a fraction nor a number in quotes is rounded or converted; both are refused.
    for (const char* bad : {R"({"renderQueue": 3100.5})", R"({"renderQueue": "3100"})"}) {
        SCOPED_TRACE(bad);
        try {
            MaterialDescription::Parse(bad, "Bad.mat.json");
            // Reached only if Parse did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const MaterialFileError& error) {
            EXPECT_STREQ(error.what(), "Bad.mat.json: \"renderQueue\" must be an integer");
        }
    }
}

}  // namespace
}  // namespace zindle
