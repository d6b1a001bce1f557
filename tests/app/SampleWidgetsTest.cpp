// The sample game's widgets page played headless by the real player, with scripted pointer
// events: the settings panel's button opens the page, a role card is dragged onto a drop
// target, and the page's Back button returns to the menu and the settings panel.

#include <gtest/gtest.h>

#include <string>

#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

const std::string kCardDrag = std::string(TOVRIN_SOURCE_DIR) + "/content/input/card-drag.txt";

TEST(SampleWidgetsTest, AScriptedDragPutsARoleCardOnATargetAndTheScriptsSeeIt) {
    TempDir data;
    auto result = RunCommand(Quoted(kPlayer) + " --app-data " + Quoted(kGame) + " --data-dir " +
                             Quoted(data.Str()) + " --headless --input " + Quoted(kCardDrag));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::size_t at = 0;
    // In this order: the card comes out, the target lights up, the drop shows the picture.
    for (const char* line :
         {"Screens: SettingsPanel open", "Widgets: the card panel is open",
          "Widgets: a card is pulled out of the row", "Widgets: target 1 lights up",
          "Input: frame 174: up", "Widgets: target 1 shows the card's picture RO_lv0",
          "Widgets: the dragged card is let go", "Widgets: the card panel is closed",
          "Screens: MainPanel open", "Screens: SettingsPanel open",
          "Game: headless run finished"}) {
        const std::size_t found = result.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in:\n"
                                            << result.out;
        at = found;
    }
    EXPECT_EQ(result.out.find("target 2 shows"), std::string::npos);
    EXPECT_TRUE(result.err.empty()) << result.err;
}

}  // namespace
}  // namespace tovrin::test
