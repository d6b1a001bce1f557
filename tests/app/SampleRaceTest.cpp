// The sample race played headless by the real player: "Race" on the main panel opens the race,
// the scripted taps speed the player's ship up and show the tap hint, the ships collect the
// fish in their lanes and the race goes back to the main panel. The same race without taps is
// the yardstick.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

const std::string kRace = std::string(TOVRIN_SOURCE_DIR) + "/content/input/race.txt";

// Writes an input file that only presses "Race", as race.txt does, and taps nothing.
std::string NoTaps(const TempDir& folder) {
    const std::string path = (folder.Path() / "no-taps.txt").string();
    std::ofstream(path) << "150 down 540 460\n152 up\n";
    return path;
}

CommandResult Play(const std::string& input, const std::string& extra = "") {
    TempDir data;
    return RunCommand(Quoted(kPlayer) + " --app-data " + Quoted(kGame) + " --data-dir " +
                      Quoted(data.Str()) + " --headless --input " + Quoted(input) + " " + extra);
}

// The player's progress as the race script reports it at a fixed time after the start.
struct Progress {
    double sailed = 0;
    double speed = 0;
    int fish = 0;
    std::size_t at = 0;  // where the report stands in the log
};

std::optional<Progress> ReportOf(const std::string& log) {
    const std::regex report(
        R"(race: at 6\.0 s the player has sailed ([\d.]+) units at ([\d.]+) units/s with (\d+) fish)");
    std::smatch match;
    if (!std::regex_search(log, match, report)) return std::nullopt;
    return Progress{std::stod(match[1]), std::stod(match[2]), std::stoi(match[3]),
                    static_cast<std::size_t>(match.position(0))};
}

int Count(const std::string& text, const std::string& what, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t at = text.find(what, from); at < to; at = text.find(what, at + 1)) ++count;
    return count;
}

// When each NPC crossed the line, as logged.
std::map<std::string, std::string> NpcFinishTimes(const std::string& log) {
    const std::regex finish(R"(race: NPC (\d) finished \w+ in ([\d.]+) s)");
    std::map<std::string, std::string> times;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), finish);
         it != std::sregex_iterator(); ++it)
        times[(*it)[1]] = (*it)[2];
    return times;
}

void ExpectCleanRunBackOnTheMainPanel(const CommandResult& run) {
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::size_t closed = run.out.find("race: closed");
    ASSERT_NE(closed, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Screens: MainPanel open", closed), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Game: headless run finished", closed), std::string::npos)
        << "the headless run waits for the race";
}

TEST(SampleRaceTest, TapsSpeedThePlayersShipPastTheNpcsWhileTheShipsCollectFish) {
    TempDir folder;
    const CommandResult tapped = Play(kRace);
    const CommandResult untapped = Play(NoTaps(folder));
    ExpectCleanRunBackOnTheMainPanel(tapped);
    ExpectCleanRunBackOnTheMainPanel(untapped);
    const std::string& log = tapped.out;

    std::optional<Progress> with = ReportOf(log);
    std::optional<Progress> without = ReportOf(untapped.out);
    ASSERT_TRUE(with && without) << log;
    // Untapped, the ship keeps its starting 0.5 units/s: 3 units in 6 s, give or take a frame.
    EXPECT_DOUBLE_EQ(without->speed, 0.5);
    EXPECT_NEAR(without->sailed, 3.0, 0.02);
    // Every tap fed while the race runs adds 0.04, and nothing else does.
    const std::size_t off = log.find("race: the ships are off");
    ASSERT_LT(off, with->at) << log;
    const int taps = Count(log, ": down at ", off, with->at);
    EXPECT_GE(taps, 10);
    EXPECT_EQ(Count(log, "race: tap, the player's speed is", off, with->at), taps);
    EXPECT_NEAR(with->speed, 0.5 + 0.04 * taps, 0.006);
    EXPECT_GT(with->sailed, without->sailed + 1.0);
    EXPECT_GT(with->fish, without->fish);

    // The fish leave as the ships reach them, each counted once by the ship that got it.
    EXPECT_EQ(Count(log, "race: the player collected a fish (1)", 0, log.size()), 1);
    EXPECT_NE(log.find("race: NPC 3 collected a fish (1)"), std::string::npos) << log;
    // The taps win the race; the NPCs ignore them and sail as they would have anyway.
    EXPECT_NE(log.find("race: result: 1st the player (7.50 units, 4 fish)"), std::string::npos)
        << log;
    EXPECT_NE(untapped.out.find("race: time is up"), std::string::npos) << untapped.out;
    EXPECT_NE(untapped.out.find(", 4th the player"), std::string::npos) << untapped.out;
    const auto npcTimes = NpcFinishTimes(log);
    EXPECT_EQ(npcTimes.size(), 3u) << log;
    EXPECT_EQ(npcTimes, NpcFinishTimes(untapped.out));

    // The first tap (frame 200) shows the tap hint, a hand whose "tap" lasts a second: the
    // race reports its first completion once, a second later (frame 260 or 261), and never
    // untapped.
    const std::string hinted = "race: tap hint completed a tap";
    const std::size_t completed = log.find(hinted);
    ASSERT_NE(completed, std::string::npos) << log;
    EXPECT_GT(completed, log.find("Input: frame 260: down")) << log;
    EXPECT_LT(completed, log.find("Input: frame 262: up")) << log;
    EXPECT_EQ(Count(log, hinted, 0, log.size()), 1);
    EXPECT_EQ(untapped.out.find(hinted), std::string::npos) << untapped.out;
}

}  // namespace
}  // namespace tovrin::test
