// The player as its users run it: the real binary on packed content in temporary folders.

#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/graphics/Texture2D.h"
#include "platform/system/StoredSettings.h"
#include "support/BackgroundCommand.h"
#include "support/ContentFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/PlayerPaths.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

// `environment` prefixes the command (env's syntax), for the window's video driver.
CommandResult Play(const std::string& appData, const TempDir& data, const std::string& extra,
                   const std::string& environment = "") {
    // `environment` is joined directly to the program's path, so it must end with a space. `extra`
    // is passed on as shell text, so callers quote the paths in it.
    return RunCommand(environment + Quoted(kPlayer) + " --app-data " + Quoted(appData) +
                      " --data-dir " + Quoted(data.Str()) + " " + extra);
}

// Without a display; SDL's video driver is the one named. The driver's GL libraries leave
// allocations behind when unloaded, which a leak-checking build would report as the player's.
std::string NoDisplayWithDriver(const std::string& driver) {
    // The trailing space lets the result stand before the program or before more NAME=value
    // settings, such as those from DiskAudio.
    return "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=" +
           driver + " ";
}

std::shared_ptr<zindle::Texture2D> ReadPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return zindle::Texture2D::DecodePng(bytes, path.filename().string());
}

// The loading screen: a frame of the animation over the screen's centre, the bar below.
void ExpectLoadingScreen(const std::filesystem::path& path) {
    // A failed ASSERT here returns from this helper and not from the test that called it, so the
    // caller goes on to its next line.
    auto picture = ReadPng(path);
    ASSERT_NE(picture, nullptr) << path;
    EXPECT_EQ(picture->width(), 1080);
    EXPECT_EQ(picture->height(), 1920);
    const zindle::Rgba8 background{0, 0, 0, 255};
    // (540, 960) is the exact centre of the 1080 by 1920 picture, and (20, 20) is a corner that
    // the animation leaves in the background colour.
    EXPECT_NE(picture->GetPixel(540, 960), background) << "the loading animation";
    EXPECT_EQ(picture->GetPixel(20, 20), background);
}

TEST(PlayerTest, HeadlessRunOfTheSampleContentStartsUpAndStoresTheStartTime) {
    TempDir data;
    auto result = Play(kGame, data, "--headless --frames 10");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Opened after the player has exited, so this reads what the run left on disk.
    zindle::StoredSettings settings(data.Path() / "settings.json");
    EXPECT_FALSE(settings.GetString("StartPageTime").empty());
    // The social SDK finished its start and named the application.
    EXPECT_NE(result.out.find("::sample-social-app"), std::string::npos) << result.out;
}

TEST(PlayerTest, TheSampleGameBootsExtractsOnceAndEndsWhenItsScriptsSaySo) {
    TempDir data;
    // No --frames here: the run ends because the game's scripts quit, which the last expected line
    // confirms.
    auto first = Play(kGame, data, "--headless");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* line : {"正在解包文件:>", "Initialize OK!!!", "Main: the scripts are running",
                             "Game: headless run finished"}) {
        EXPECT_NE(first.out.find(line), std::string::npos) << line << " in:\n" << first.out;
    }
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "tovrin/files.txt"));

    // The same data folder is used again, so the files unpacked by the first run are found and no
    // unpacking line may appear.
    auto second = Play(kGame, data, "--headless");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out.find("正在解包文件"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Game: headless run finished"), std::string::npos) << second.out;
}

TEST(PlayerTest, TheSampleStagePlaysARun) {
    TempDir data, out;
    // "Play" takes the main panel off the stage.
    const auto input = out.Path() / "play.input";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the player starts. The pointer goes down at frame 120 and up at frame 124.
    std::ofstream(input) << "120 down 540 660\n124 up\n";
    auto result =
        Play(kGame, data,
             "--headless --log-level debug --seconds 8 --input " + Quoted(input.string()) +
                 " --screenshot " + Quoted(out.Str() + "/s.png"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each line is searched for from the start of the output, so this checks that they occur and
    // not their order.
    for (const char* line : {"Stage: opened Stage", "Stage: interval event 4", " bounced at ",
                             " removed at the bottom wall ", "Screens: closing MainPanel to play",
                             "Stage: run 1 started at level 1"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << " in:\n" << result.out;
    }
    EXPECT_EQ(result.out.find("the stage template is missing"), std::string::npos);
    auto picture = ReadPng(out.Path() / "s.png");
    ASSERT_NE(picture, nullptr);
    const zindle::Rgba8 black{0, 0, 0, 255};
    EXPECT_NE(picture->GetPixel(540, 300), black) << "the backdrop";
    // y = 1900 is 20 pixels above the bottom edge of a 1920-pixel picture, inside the wall.
    const zindle::Rgba8 wall = picture->GetPixel(540, 1900);
    EXPECT_GT(wall.r, wall.b) << "the red bottom wall";
}

TEST(PlayerTest, StartSceneProblemsAreOneClearLineAndAFailure) {
    TempDir app, data;
    // The application folder is still empty, so the start scene is the file reported missing.
    auto missing = Play(app.Str(), data, "--headless --frames 1");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("StartScene.scene.json does not exist"), std::string::npos)
        << missing.err;

    // This is valid JSON with a key the scene format does not know. The message has to name both
    // the file and the key.
    app.Write("Resources/StartScene.scene.json", R"({"objects": [{"name": "A", "bogus": 1}]})");
    auto malformed = Play(app.Str(), data, "--headless --frames 1");
    EXPECT_NE(malformed.exitCode, 0);
    EXPECT_NE(malformed.err.find("StartScene.scene.json"), std::string::npos) << malformed.err;
    EXPECT_NE(malformed.err.find("bogus"), std::string::npos) << malformed.err;
}

TEST(PlayerTest, MalformedDeploymentSettingsStopTheRun) {
    TempDir app, data;
    // Works on a copy, so that breaking the settings file does not touch the sample content used
    // by the other tests.
    std::filesystem::copy(kGame, app.Path(), std::filesystem::copy_options::recursive);
    app.Write("config/deployment.json", "{ not json");
    auto result = Play(app.Str(), data, "--headless --frames 1");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("deployment.json"), std::string::npos) << result.err;
}

TEST(PlayerTest, HeadlessScreenshotHoldsTheLoadingScreen) {
    TempDir data, out;
    auto result =
        Play(kGame, data, "--headless --frames 3 --screenshot " + Quoted(out.Str() + "/f.png"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectLoadingScreen(out.Path() / "f.png");

    // A picture that cannot be written fails the run.
    auto unwritable = Play(
        kGame, data, "--headless --frames 1 --screenshot " + Quoted(out.Str() + "/missing/f.png"));
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("f.png"), std::string::npos) << unwritable.err;
}

TEST(PlayerTest, WindowRunsOnAnOffscreenDriverAndFailsClearlyWithoutOne) {
    TempDir data, out;
    auto windowed = Play(kGame, data, "--frames 3 --screenshot " + Quoted(out.Str() + "/w.png"),
                         NoDisplayWithDriver("offscreen"));
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    ExpectLoadingScreen(out.Path() / "w.png");

    // SDL falls back to a driver that shows nothing when none is named; that is no window.
    const std::pair<std::string, std::string> noWindows[] = {
        {NoDisplayWithDriver("nosuchdriver"), "nosuchdriver"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 "
         "XDG_RUNTIME_DIR=" +
             Quoted(out.Str()) + " ",
         "no display to show a window on"},
    };
    for (const auto& [environment, reason] : noWindows) {
        auto noWindow = Play(kGame, data, "--frames 3", environment);
        EXPECT_EQ(noWindow.exitCode, 1) << environment;
        EXPECT_NE(noWindow.err.find("tovrin: cannot open a window"), std::string::npos)
            << noWindow.err;
        EXPECT_NE(noWindow.err.find(reason), std::string::npos) << noWindow.err;
        EXPECT_NE(noWindow.err.find("--headless"), std::string::npos) << noWindow.err;
        // The newline count holds the whole failure to one line, including the reason and the hint
        // at --headless.
        EXPECT_EQ(std::count(noWindow.err.begin(), noWindow.err.end(), '\n'), 1) << noWindow.err;
    }
}

// Content whose scripts start and never quit.
void WriteEndlessGame(ContentFixture& content) {
    // OnInitOK exists but does nothing, so the boot completes and the run then goes on until
    // something outside ends it.
    content.Write("scripts/Main.lua", "function Main() end\n");
    content.Write("scripts/Version.lua", "Version = { GetVersion = function() return 4 end }\n");
    content.Write("scripts/Logic/Game.lua", "Game = { OnInitOK = function() end }\n");
}

TEST(PlayerTest, SigtermAndSigintEndAnyRunAsAQuitDoes) {
    ContentFixture content;
    WriteEndlessGame(content);
    content.Pack();
    struct Case {
        const char* name;
        std::string environment;
        std::string options;
        int signal;
    };
    // The two cases cover both signals and both kinds of run. The windowed one also names SDL's
    // dummy audio driver, so it needs neither a display nor a sound device.
    const Case cases[] = {
        {"headless", "", "--headless", SIGTERM},
        {"windowed", NoDisplayWithDriver("offscreen") + "SDL_AUDIODRIVER=dummy ", "", SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new data folder for each case, so the settings read at the end come from this run and
        // not the one before.
        TempDir data;
        BackgroundCommand player(c.environment + Quoted(kPlayer) + " --app-data " +
                                 Quoted(content.AppData().Str()) + " --data-dir " +
                                 Quoted(data.Str()) + " " + c.options);
        // The wait also ends if the player exits, so a failed start is reported at once and not
        // after the full polling time. The next assertion tells the two outcomes apart.
        ASSERT_TRUE(PollUntil([&] {
            return player.Out().find("Initialize OK!!!") != std::string::npos ||
                   player.Wait(std::chrono::milliseconds(0));
        })) << player.Err();
        ASSERT_FALSE(player.Wait(std::chrono::milliseconds(0))) << player.Err();
        // Sent after the boot has finished, so the signal meets a running game.
        player.Signal(c.signal);
        // The status follows the shell's convention of 128 plus the signal number: 143 for SIGTERM
        // (15) and 130 for SIGINT (2).
        EXPECT_EQ(player.Wait(std::chrono::seconds(5)), 128 + c.signal) << player.Err();
        // Torn down in order, as after a quit, with the settings on disk.
        EXPECT_NE(player.Out().find("~GameManager was destroyed"), std::string::npos);
        EXPECT_EQ(zindle::StoredSettings(data.Path() / "settings.json").GetInt("UnPackCode"), 1);
    }
}

TEST(PlayerTest, AHeadlessRunWhoseBootStopsEndsWithStatus4AndTheReason) {
    LoopbackHttpServer contentServer;  // answers 404 to everything
    ContentFixture content;
    WriteEndlessGame(content);
    // Written before Pack() so that it becomes part of the packed content. Update mode sends the
    // boot to the server, whose 404 stops it at the content list.
    content.Write("config/deployment.json", "{\"updateMode\": true, \"contentServerUrl\": \"" +
                                                contentServer.Url("") + "\"}");
    content.Pack();
    ContentFixture unlisted;
    WriteEndlessGame(unlisted);
    unlisted.Pack();
    // Removed after Pack(), which leaves a pack without its list. This fixture has no update mode,
    // so the boot stops on the local file.
    std::filesystem::remove(unlisted.AppData().Path() / "StreamingAssets/files.txt");
    const std::pair<const ContentFixture*, std::string> cases[] = {
        {&content, "the content update cannot fetch its list"},
        {&unlisted, "cannot read the packaged list"},
    };
    for (const auto& [fixture, reason] : cases) {
        SCOPED_TRACE(reason);
        TempDir data;
        // A run that would not end on its own is cut off, and then fails.
        auto result = Play(fixture->AppData().Str(), data, "--headless", "timeout -k 2 20 ");
        EXPECT_EQ(result.exitCode, 4) << result.err;
        // The last line says why.
        const auto last = result.err.rfind('\n', result.err.size() - 2);
        EXPECT_TRUE(result.err.substr(last == std::string::npos ? 0 : last + 1)
                        .starts_with("the boot stops on the loading screen: " + reason))
            << result.err;
    }
}

TEST(PlayerTest, TheWindowTakesItsSizeFromTheCommandLineElseTheContent) {
    TempDir app, data;
    std::filesystem::copy(kGame, app.Path(), std::filesystem::copy_options::recursive);
    // Runs the player and returns its "Window: " line without the newline. If there is no such
    // line it returns the whole output, so that the failed comparison shows what was printed.
    auto opened = [&](const std::string& extra) {
        auto result = Play(app.Str(), data, "--frames 2 --log-level debug " + extra,
                           NoDisplayWithDriver("offscreen"));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto at = result.out.find("Window: ");
        return at == std::string::npos ? result.out
                                       : result.out.substr(at, result.out.find('\n', at) - at);
    };
    EXPECT_EQ(opened("--window 360x640"), "Window: 360x640 pixels, titled \"Tovrin\"");
    // The next runs use the same folder, so they pick up this file when they start.
    app.Write("config/window.json", R"({"title": "Hello", "width": 540, "height": 960})");
    EXPECT_EQ(opened(""), "Window: 540x960 pixels, titled \"Hello\"");
    // The option overrides the size alone; the title still comes from the content.
    EXPECT_EQ(opened("--window 300x500"), "Window: 300x500 pixels, titled \"Hello\"");

    // A width without a height is refused and not completed from a default.
    app.Write("config/window.json", R"({"width": 540})");
    auto malformed = Play(app.Str(), data, "--frames 2", NoDisplayWithDriver("offscreen"));
    EXPECT_EQ(malformed.exitCode, 1);
    EXPECT_NE(malformed.err.find("config/window.json: \"width\" and \"height\" must both be"),
              std::string::npos)
        << malformed.err;
}

TEST(PlayerTest, AnInputFileThatDoesNotParseStopsTheRunWithItsLine) {
    TempDir data, files;
    auto path = files.Write("input.txt", "1 down 540 960\n2 tap\n");
    auto result = Play(kGame, data, "--headless --frames 5 --input " + Quoted(path.string()));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("input.txt:2: expected down, move, up or key"), std::string::npos)
        << result.err;

    // The same file without --headless gives status 2, for options that do not go together, where
    // the parse failure above gave 1. No video driver is named, as the run should end before it
    // needs a window.
    auto windowed = Play(kGame, data, "--frames 5 --input " + Quoted(path.string()));
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("--input needs --headless"), std::string::npos) << windowed.err;
}

// A game of its own whose Game.lua is `game`.
std::string PackGame(ContentFixture& content, const std::string& game) {
    // Returns the packed folder's path, ready for --app-data. The files are written before Pack(),
    // so later writes to `content` do not reach the result until it is packed again.
    content.Write("scripts/Main.lua", "function Main() end\n");
    content.Write("scripts/Version.lua", "Version = { GetVersion = function() return 4 end }\n");
    content.Write("scripts/Logic/Game.lua", game);
    return content.Pack().Str();
}

zindle::Rgba8 PixelOf(const std::filesystem::path& png, int x, int y) {
    auto picture = ReadPng(png);
    // A picture that did not decode gives a default colour, so the caller's comparison runs
    // without dereferencing null.
    return picture ? picture->GetPixel(x, y) : zindle::Rgba8{};
}

TEST(PlayerTest, AScriptErrorInACallbackShowsABannerAndFailsAHeadlessRunUnlessAllowed) {
    ContentFixture content;
    const std::string app = PackGame(content,
                                     "Game = {}\n"
                                     "function Game.OnInitOK()\n"
                                     "    coroutine.start(function() coroutine.step() "
                                     "Hello.missing.call() end)\n"
                                     "end\n");
    TempDir data, out;
    const auto shot = out.Path() / "banner.png";
    auto failed = Play(app, data, "--headless --frames 30 --screenshot " + Quoted(shot.string()));
    // Status 3 marks a run that finished but logged script errors. The screenshot is still
    // written, as the banner checks below rely on it.
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    EXPECT_NE(failed.err.find("Logic/Game:3: attempt to index"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("tovrin: 1 script error or native exception was logged"),
              std::string::npos)
        << failed.err;
    // The banner's red across the top, the game's black below it.
    const zindle::Rgba8 banner = PixelOf(shot, 4, 4);
    EXPECT_GT(banner.r, 140);
    EXPECT_LT(banner.g, 60);
    // y = 400 lies well below the banner, so the banner covers the top and not the whole picture.
    EXPECT_EQ(PixelOf(shot, 4, 400), (zindle::Rgba8{0, 0, 0, 255}));

    auto allowed = Play(app, data, "--headless --frames 30 --allow-errors");
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    // A windowed run passes without --allow-errors, because its user has seen the banner.
    auto windowed = Play(app, data, "--frames 30", NoDisplayWithDriver("offscreen"));
    EXPECT_EQ(windowed.exitCode, 0) << "the window showed them" << windowed.err;
}

TEST(PlayerTest, TheLogLevelChoosesTheLeastSevereLinesPrinted) {
    ContentFixture content;
    const std::string app = PackGame(content,
                                     "Game = {}\n"
                                     "function Game.OnInitOK()\n"
                                     "    Quellan.Util.LogDebug('level debug')\n"
                                     "    ZindleEngine.Debug.LogDebug('level engine debug')\n"
                                     "    Quellan.Util.Log('level info')\n"
                                     "    Quellan.Util.LogWarning('level warning')\n"
                                     "    Quellan.Util.LogError('level error')\n"
                                     "end\n");
    struct Case {
        std::string option;
        std::vector<std::string> shown;
    };
    // The complete set of lines the script logs; each case is checked against all of them.
    const std::vector<std::string> all = {"level debug", "level engine debug", "level info",
                                          "level warning", "level error"};
    // The first case, with no option, expects the same lines as "info", which fixes the default
    // level.
    const Case cases[] = {
        {"", {"level info", "level warning", "level error"}},
        {"--log-level info", {"level info", "level warning", "level error"}},
        {"--log-level debug", all},
        {"--log-level warning", {"level warning", "level error"}},
        {"--log-level error", {"level error"}},
    };
    TempDir data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        auto result = Play(app, data, "--headless --frames 30 " + c.option);
        // A script's own error line is no script error: the run passes.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The two streams are joined because the test is about which lines appear, not which
        // stream a severity goes to.
        const std::string printed = result.out + result.err;
        for (const auto& line : all) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), line) != c.shown.end();
            // Compares both ways, so a line that should be hidden fails the test when it is
            // printed. With --log-level error, the first four must be absent and "level error"
            // present. The added newline requires the text to end its line.
            EXPECT_EQ(printed.find(line + "\n") != std::string::npos, shown) << line;
        }
    }
}

TEST(PlayerTest, ABootStoppedByAScriptErrorShowsTheErrorScreenHeadlessAndInAWindow) {
    ContentFixture content;
    // The builder refuses a script that does not compile; this one fails as it runs.
    const std::string app = PackGame(content, "Game = {}\nerror('half a game')\n");
    // The error screen's exact background colour. Both pictures are sampled at (540, 1700), in the
    // lower part of the screen.
    const zindle::Rgba8 errorScreen{48, 14, 18, 255};
    TempDir data, out;
    auto headless =
        Play(app, data, "--headless --frames 30 --screenshot " + Quoted(out.Str() + "/h.png"));
    // A boot stopped by a script error gives the same status 3 as an error in a callback, and the
    // windowed run below likewise ends with 0.
    EXPECT_EQ(headless.exitCode, 3) << headless.err;
    EXPECT_NE(headless.err.find("Logic/Game:2: half a game"), std::string::npos) << headless.err;
    EXPECT_EQ(PixelOf(out.Path() / "h.png", 540, 1700), errorScreen);

    auto windowed = Play(app, data, "--frames 30 --screenshot " + Quoted(out.Str() + "/w.png"),
                         NoDisplayWithDriver("offscreen"));
    EXPECT_EQ(windowed.exitCode, 0) << windowed.err;
    EXPECT_EQ(PixelOf(out.Path() / "w.png", 540, 1700), errorScreen);
}

// Raw signed 16-bit samples, as SDL's "disk" audio driver writes them.
bool HasSound(const std::filesystem::path& raw) {
    std::ifstream file(raw, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Takes two bytes at a time, and stops before a last odd byte. An empty or missing file has no
    // samples and so returns false, which is why a test for silence must also check that the file
    // exists.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first. The casts to unsigned char matter: a negative char would be
        // sign-extended and fill the high bits, spoiling the sample. Bytes 0x41 0x00 give 65, and
        // 0xFF 0xFF give -1.
        const auto sample = static_cast<std::int16_t>(
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // A band around zero counts as silence: 64 does not pass as sound and 65 does.
        if (sample > 64 || sample < -64) return true;
    }
    return false;
}

// Environment settings (for env) that send the mixed output to a file, a little faster than
// real time.
std::string DiskAudio(const std::filesystem::path& raw) {
    // These are bare NAME=value settings with a trailing space, so they have to follow "env " or
    // the result of NoDisplayWithDriver.
    return "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=1 SDL_DISKAUDIOFILE=" + Quoted(raw.string()) +
           " ";
}

TEST(PlayerTest, ScriptedClicksVisitTheSampleScreensWithMusicAndEffects) {
    TempDir data, out;
    const std::string input =
        std::string(TOVRIN_SOURCE_DIR) + "/tests/app/ScreensWalkthrough.input";
    // No --frames here either: the run lasts until the game's scripts end it, after the last click
    // in the input file.
    auto result = Play(kGame, data, "--headless --input " + Quoted(input),
                       "env " + DiskAudio(out.Path() / "visit.raw"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // `at` carries the position of the last match forward, so each line must come after the one
    // before it. "Screens: effect close" is listed twice and its second search starts beyond the
    // first match. The search resumes at the match itself, so the same line listed twice running
    // would be found in one place.
    std::size_t at = 0;
    for (const char* line : {"Screens: music Sound/BackMusic",
                             "Screens: MainPanel open; only the main screen shows: true",
                             "Screens: effects loaded",
                             "Input: frame 120: down at (990, 1830)",
                             "Screens: effect click",
                             "Screens: InfoPanel open",
                             "Input: frame 220: down at (540, 660)",
                             "Screens: effect close",
                             "Screens: InfoPanel closed",
                             "ui/info.zindle3d has been unloaded",
                             "~InfoPanel was destroy!",
                             "Screens: back on the main screen: true",
                             "Input: frame 260: down at (765, 860)",
                             "Screens: SettingsPanel open",
                             "Screens: effect close",
                             "Screens: SettingsPanel closed",
                             "Input: frame 340: down at (315, 1060)",
                             "Screens: CardsPanel open",
                             "Cards: the cannon looks Gold",
                             "Screens: CardsPanel closed",
                             "Screens: MainPanel open",
                             "Input: frame 460: down at (315, 860)",
                             "Screens: LeaderboardPanel open",
                             "Screens: LeaderboardPanel closed",
                             "Game: headless run finished"}) {
        at = result.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in order in:\n" << result.out;
    }
    // No warning or error, beyond the disk driver's own notices.
    std::istringstream err(result.err);
    // The loop reads until the error stream is used up, so one line without the CRITICAL prefix is
    // enough to fail the test.
    for (std::string line; std::getline(err, line);)
        EXPECT_TRUE(line.starts_with("CRITICAL: ")) << line;
}

TEST(PlayerTest, TheMusicIsHeardUnlessSwitchedOff) {
    TempDir data, out;
    // In a window the game runs on the wall clock, as the audio device does, so the music has
    // a good part of a second to be heard however busy the machine is.
    const std::string run = "--frames 40";
    auto on =
        Play(kGame, data, run, NoDisplayWithDriver("offscreen") + DiskAudio(out.Path() / "on.raw"));
    ASSERT_EQ(on.exitCode, 0) << on.err;
    EXPECT_TRUE(HasSound(out.Path() / "on.raw"));

    {
        // The block ends the settings object before the next player run opens the same file.
        // Save() is checked, because an unwritten change would leave the music on and make the
        // second half fail for the wrong reason.
        zindle::StoredSettings settings(data.Path() / "settings.json");
        settings.SetInt("Tovrin_BackSound", 0);
        ASSERT_TRUE(settings.Save());
    }
    auto off = Play(kGame, data, run,
                    NoDisplayWithDriver("offscreen") + DiskAudio(out.Path() / "off.raw"));
    ASSERT_EQ(off.exitCode, 0) << off.err;
    // Shows that the silent run got as far as the main panel, so the silence does not come from a
    // game that failed to start.
    EXPECT_NE(off.out.find("Screens: MainPanel open"), std::string::npos) << off.out;
    // HasSound also returns false for a missing file, so the silence below means something only if
    // the driver wrote one.
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "off.raw"));
    EXPECT_FALSE(HasSound(out.Path() / "off.raw"));
}

TEST(PlayerTest, NoAudioDeviceIsOneWarningAndTheGameGoesOn) {
    TempDir data;
    // An unknown driver name makes opening the audio device fail even on a machine that has one.
    auto result = Play(kGame, data, "--headless", "env SDL_AUDIODRIVER=nosuchdriver ");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Game: headless run finished"), std::string::npos) << result.out;
    // Exactly one line on the error stream, so the failure is not reported again for each sound
    // the game tries to play.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("the game goes on silent"), std::string::npos) << result.err;
}

TEST(PlayerTest, HelpAndBadOptions) {
    auto help = RunCommand(Quoted(kPlayer) + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--app-data"), std::string::npos);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    const std::string pack = std::string(TOVRIN_BINARY_DIR) + "/bin/tovrin-pack";
    // A mistake in the command line is one line naming it, and status 2; a missing file is a
    // failure of the run, status 1.
    struct Case {
        const char* program;
        std::string arguments;
        int status;
        std::string message;
    };
    // `program` both selects the binary and is the prefix expected before `message`. 99999999999
    // does not fit in 32 bits and gets the same message as text that is no number. "inf" is
    // refused although it can be read as a floating-point value. "-V --frames" must report the
    // unknown option and not the missing value after it.
    const Case cases[] = {
        {"tovrin", "--frames x", 2, "--frames: expected a positive whole number, got x"},
        {"tovrin", "--frames -3", 2, "--frames: expected a positive whole number, got -3"},
        {"tovrin", "--frames 2.5", 2, "--frames: expected a positive whole number, got 2.5"},
        {"tovrin", "--frames 99999999999", 2,
         "--frames: expected a positive whole number, got 99999999999"},
        {"tovrin", "--seconds 0", 2, "--seconds: expected a positive number, got 0"},
        {"tovrin", "--seconds inf", 2, "--seconds: expected a positive number, got inf"},
        {"tovrin", "--seed -1", 2, "--seed: expected a whole number from 0, got -1"},
        {"tovrin", "--seed 7x", 2, "--seed: expected a whole number from 0, got 7x"},
        {"tovrin", "--log-level loud", 2,
         "--log-level: expected error, warning, info or debug, got loud"},
        {"tovrin", "--window 720", 2,
         "--window: expected WIDTHxHEIGHT in pixels (720x1280), got 720"},
        {"tovrin", "--headless --window 720x1280", 2,
         "--window needs a window: a headless run has none"},
        {"tovrin", "--bogus", 2, "unknown option --bogus"},
        {"tovrin", "-V --frames", 2, "unknown option -V"},
        {"tovrin", "src extra", 2, "unexpected argument extra"},
        {"tovrin", "/nonexistent/src", 1, "source folder does not exist: /nonexistent/src"},
        {"tovrin", "src --app-data x", 2,
         "give SRC (a source tree) or --app-data (packed content), not both"},
        {"tovrin", "--watch", 2, "--watch needs SRC, the content source tree to watch"},
        {"tovrin", "--debug-port x", 2, "--debug-port: expected a port from 0 to 65535, got x"},
        {"tovrin", "--debug-port 65536", 2,
         "--debug-port: expected a port from 0 to 65535, got 65536"},
        {"tovrin", "--debug-wait", 2, "--debug-wait needs --debug-port"},
        {"tovrin", "--input x.txt", 2,
         "--input needs --headless: a window takes its pointer from the mouse"},
        {"tovrin", "--headless --frames 1 --input /nonexistent/x.txt", 1,
         "the input file /nonexistent/x.txt does not exist"},
        {"tovrin-pack", "--bogus", 2, "unknown option --bogus"},
        {"tovrin-pack", "src -V", 2, "unknown option -V"},
        {"tovrin-pack", "", 2, "SRC is required"},
        {"tovrin-pack", "src", 2, "OUT is required"},
        {"tovrin-pack", "src out extra", 2, "unexpected argument extra"},
        {"tovrin-pack", "/nonexistent/src out", 1,
         "source folder does not exist: /nonexistent/src"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        // The comparison is made with a std::string so that it compares text; two char pointers
        // would compare addresses.
        const std::string program = c.program == std::string("tovrin") ? kPlayer : pack;
        auto bad = RunCommand(Quoted(program) + " " + c.arguments);
        EXPECT_EQ(bad.exitCode, c.status);
        // The whole error stream must match, for example "tovrin: unknown option --bogus\n", so an
        // extra usage text would fail. The inner parentheses make ": " + c.message a std::string
        // first, since two char pointers cannot be added.
        EXPECT_EQ(bad.err, c.program + (": " + c.message) + "\n");
    }
    // The braced list compiles only if both pairs have the same type, so kPlayer has to be a
    // std::string as `pack` is.
    for (const auto& [program, name] :
         {std::pair{kPlayer, "tovrin"}, std::pair{pack, "tovrin-pack"}}) {
        auto version = RunCommand(Quoted(program) + " --version");
        EXPECT_EQ(version.exitCode, 0) << name;
        // Both programs print the same version number, and it is compared exactly, so this line
        // has to change along with it.
        EXPECT_EQ(version.out, std::string(name) + " 1.0.3\n");
    }
}

}  // namespace
}  // namespace tovrin::test
