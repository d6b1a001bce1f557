/*
 * Runs the boot of GameManager end to end against real temporary folders: script sources are
 * written and packed, a GameHost is started on them, and the outcome is read from the data folder,
 * the log, the loading screen and the Lua globals. A test edits the content, packs it and then
 * boots, because a boot works on what was packed. The persistent folder outlives the host, so a
 * second boot within one test stands for the next start of the application. The log capture spans
 * boots, so tests clear it when only the next start counts, while the recorded messages, progress
 * texts and bar fills are renewed by each boot.
 */
#include "delivery/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "core/NotiConst.h"
#include "core/View.h"
#include "delivery/FileListText.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/BootReport.h"
#include "platform/system/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "script/LuaManager.h"
#include "support/ContentFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessageLog.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

using test::MessageLog;

// Default content and helpers for the boot tests. The default scripts count their own runs in Lua
// globals, so a test can tell how often an entry function ran within one runtime.
class GameManagerTest : public ::testing::Test {
  protected:
    GameManagerTest() {
        content.Write("scripts/Main.lua", "function Main() mainCalls = (mainCalls or 0) + 1 end\n");
        SetVersion(4);
        // The table is kept when the chunk runs again on the same runtime, so `runs` reads 2 after
        // a second run; a new runtime starts from zero again.
        content.Write("scripts/Logic/Game.lua",
                      "Game = Game or { inits = 0, runs = 0 }\n"
                      "Game.runs = Game.runs + 1\n"
                      "function Game.OnInitOK() Game.inits = Game.inits + 1 end\n");
        // More script bundles, so an extraction takes several frames.
        for (const char* folder : {"Common", "View", "Controller", "Misc"}) {
            content.Write(std::string("scripts/") + folder + "/Part.lua", "-- part\n");
        }
    }

    // Rewrites only the source script; the tests pack afterwards to bring the number into the
    // packaged content. A folder that answers 4 is kept at the next start, one that answers 3 is
    // extracted again.
    void SetVersion(int version) {
        content.Write("scripts/Version.lua", "Version = { GetVersion = function() return " +
                                                 std::to_string(version) + " end }\n");
    }

    /// Starts a process on the packed content and the shared persistent folder, runs it until
    /// the game's entry function was called or `maxFrames` passed.
    void Boot(int maxFrames = 400,
              zindle::RuntimePlatform platform = zindle::RuntimePlatform::LinuxPlayer) {
        // The old host must be gone before the new one is built. The assignment alone would
        // construct the new host first and destroy the old one after it, leaving two alive at
        // once.
        host.reset();
        host = std::make_unique<app::GameHost>(
            app::HostFolders{content.AppData().Str(), persistent.Str()}, platform);
        // A new message log is registered once the host exists and before the start scene loads,
        // so it receives the update messages of this boot from the first frame on.
        messages = std::make_shared<MessageLog>();
        Controller::Instance().RegisterViewCommand(messages, {NotiConst::UPDATE_MESSAGE});
        host->LoadStartScene();
        progress.clear();
        fills.clear();
        host->Engine().RunUntil(
            [&] {
                // Sampling happens inside the condition, so progress is recorded every time the
                // engine asks whether to stop, including the time the answer becomes true.
                RecordProgress();
                return GameManager::initialize;
            },
            maxFrames);
    }
    /// On a phone the packaged files come through web requests that finish on worker threads:
    /// the frames go on until the boot is done or the network deadline has passed.
    void BootOnAndroid() {
        // Zero frames: the host is built and the scene loaded, and the frames are then driven by
        // the polling below.
        Boot(0, zindle::RuntimePlatform::Android);
        test::PollUntil([&] {
            RecordProgress();
            if (GameManager::initialize) return true;
            host->Engine().Step();
            return false;
        });
    }

    // Samples the loading screen. A text is stored only when it differs from the last one, so a
    // text that stays for several frames counts once. `progress` and `fills` grow together, so the
    // same index in both belongs to the same moment. Nothing is recorded while the text object is
    // absent or empty.
    void RecordProgress() {
        auto text = host->Engine().GetScene().Find("Canvas/LoadingRoot/TextProgress");
        if (!text) return;
        const std::string shown = text->GetComponent<zindle::ui::Text>()->text();
        if (!shown.empty() && (progress.empty() || progress.back() != shown)) {
            progress.push_back(shown);
            fills.push_back(BarFill());
        }
    }

    // Reads a value from the Lua runtime of the current boot, so a host must have been started.
    // Dotted names such as "Game.inits" reach into tables.
    zindle::lua::ScriptValue Global(const std::string& name) {
        auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        return scripts->Host()->GetGlobal(name);
    }

    // Collects file paths relative to the data folder, which makes them comparable with the paths
    // in files.txt. Directories are left out. The folder must exist, since the iterator throws
    // otherwise.
    std::set<std::string> DataFiles() const {
        std::set<std::string> files;
        const fs::path data = persistent.Path() / "tovrin";
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), data).string());
        }
        return files;
    }

    // Counts since the last `log.Clear()`; zero afterwards means that the boot kept the folder as
    // it was.
    int UnpackLines() const { return log.Count("正在解包文件:>"); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& entry : log.Entries()) {
            if (entry.level == zindle::LogLevel::Error) errors.push_back(entry.text);
        }
        return errors;
    }

    // A missing bar gives -1, which lies outside the fill range and so cannot be mistaken for an
    // empty bar.
    float BarFill() {
        auto bar = host->Engine().GetScene().Find("Canvas/LoadingRoot/ImgProgress");
        return bar ? bar->GetComponent<zindle::ui::Image>()->fillAmount() : -1.0f;
    }

    // Members are destroyed in reverse order, so the host shuts down while the log capture, the
    // content and the persistent folder still exist. Keep `host` declared after them.
    zindle::LogCapture log;
    test::ContentFixture content;
    test::TempDir persistent;
    std::unique_ptr<app::GameHost> host;
    std::shared_ptr<MessageLog> messages;
    std::vector<std::string> progress;
    std::vector<float> fills;  // the bar's fill when each progress text first showed
};

TEST_F(GameManagerTest, FirstRunExtractsThenStartsTheGameOnce) {
    content.Pack();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_TRUE(log.Contains("Initialize OK!!!"));
    EXPECT_EQ(Global("Game.inits").AsInteger(), 1);
    EXPECT_EQ(Global("mainCalls").AsInteger(), 1);
    EXPECT_EQ(zindle::StoredSettings::Of(host->Engine()).GetInt("UnPackCode"), 1);

    // The data folder holds exactly the list and the files it names.
    std::set<std::string> listed{"files.txt"};
    // An entry has the form "path|hash", and the part before the bar is the path. The list does
    // not name itself, so it is put into the set by hand and taken off again for the total.
    std::istringstream list(content.AppData().Read("StreamingAssets/files.txt"));
    for (std::string text; std::getline(list, text);) {
        if (!text.empty()) listed.insert(text.substr(0, text.find('|')));
    }
    EXPECT_EQ(DataFiles(), listed);
    const int total = static_cast<int>(listed.size()) - 1;
    // Must be an ASSERT: the loop below indexes `progress` up to `total`.
    ASSERT_EQ(static_cast<int>(progress.size()), total);
    for (int i = 0; i < total; ++i) {
        EXPECT_EQ(progress[i], "Unpacking: " + std::to_string(i + 1) + "/" + std::to_string(total));
    }
    ASSERT_FALSE(messages->bodies.empty());
    EXPECT_EQ(messages->bodies.back(), "解包完成!!!");
}

TEST_F(GameManagerTest, SecondRunUsesTheFolderAndOneRuntime) {
    content.Pack();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    log.Clear();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_EQ(UnpackLines(), 0);
    // The counters live in Lua and not on disk, so a 1 here comes from the second boot alone;
    // running the entry function twice in that boot would give 2.
    EXPECT_EQ(Global("Game.inits").AsInteger(), 1);
    EXPECT_EQ(Global("mainCalls").AsInteger(), 1);  // the runtime of the version query is reused
}

TEST_F(GameManagerTest, ClearedUnpackCodeExtractsAgain) {
    content.Pack();
    Boot();
    {
        // Changes the stored settings between two starts. The inner block ends this settings
        // object before the next host is started on the same folder.
        zindle::StoredSettings settings(persistent.Path() / "settings.json");
        settings.SetInt("UnPackCode", 0);
    }
    log.Clear();
    Boot();
    EXPECT_GT(UnpackLines(), 0);
    ASSERT_TRUE(GameManager::initialize);
}

// Extraction cannot raise the version here, because the packaged scripts themselves answer 3.
// Every start therefore extracts again, yet it must do so once and go on to the game instead of
// looping.
TEST_F(GameManagerTest, AFolderWhoseScriptsAnswerAnOlderVersionIsReplacedAtEveryStart) {
    SetVersion(3);
    content.Pack();
    Boot();
    log.Clear();
    Boot();
    EXPECT_GT(UnpackLines(), 0);
    ASSERT_TRUE(GameManager::initialize);
}

TEST_F(GameManagerTest, ExtractionEmptiesTheFolderAndCountsOnlyListedFiles) {
    content.Pack();
    const auto list = content.AppData().Read("StreamingAssets/files.txt");
    // Each entry ends in a newline, so the newlines of the untouched list give the number of
    // files. It has to be counted before the extra lines are added.
    const int files = static_cast<int>(std::ranges::count(list, '\n'));
    // Blank lines, and a line naming the list itself, are not files to copy.
    content.AppData().Write("StreamingAssets/files.txt", "\n" + list + "files.txt|0123\n\n\n");
    fs::create_directories(persistent.Path() / "tovrin/old");
    std::ofstream(persistent.Path() / "tovrin/old/stale.txt") << "stale";
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/old/stale.txt"));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    std::vector<std::string> expected;
    for (int i = 1; i <= files; ++i) {
        expected.push_back("Unpacking: " + std::to_string(i) + "/" + std::to_string(files));
    }
    EXPECT_EQ(progress, expected);
    ASSERT_EQ(fills.size(), expected.size());
    for (int i = 0; i < files; ++i) {
        // The bar moves in step with the text: with 5 files it stands at 0.2 when "1/5" first
        // shows and at 1.0 for "5/5".
        EXPECT_FLOAT_EQ(fills[i], static_cast<float>(i + 1) / static_cast<float>(files)) << i;
    }
    // One "UpdateMessage" per copied file, in list order, then the closing text.
    std::vector<std::string> bodies;
    for (const auto& line : FileListText::SplitLines(list)) {
        bodies.push_back("正在解包文件:>" + FileListText::PathOf(line));
    }
    bodies.push_back("解包完成!!!");
    EXPECT_EQ(messages->bodies, bodies);
    // The list is copied as it is, with its blank lines and the line naming itself, although those
    // do not count as files.
    EXPECT_EQ(content.AppData().Read("StreamingAssets/files.txt"),
              persistent.Read("tovrin/files.txt"));
}

// files.txt in the data folder is the mark of a complete extraction. It may appear only once every
// listed file was copied, or the next start would accept a folder with gaps.
TEST_F(GameManagerTest, AFailedCopyLeavesNoListSoTheNextStartExtractsAgain) {
    content.Pack();
    // The list names itself first: copying it line by line must not make the folder look whole.
    const auto list = content.AppData().Read("StreamingAssets/files.txt");
    content.AppData().Write("StreamingAssets/files.txt",
                            "files.txt|0123\n" + list + "lua/missing.zindle3d|0123\n");
    Boot();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "cannot unpack"));
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/files.txt"));
    ASSERT_TRUE(GameManager::initialize);  // the files that are there still run
    log.Clear();
    Boot();
    EXPECT_GT(UnpackLines(), 0);
}

TEST_F(GameManagerTest, OnAndroidAFailedFetchIsAFailedCopy) {
    content.Pack();
    auto list = content.AppData().Read("StreamingAssets/files.txt");
    content.AppData().Write("StreamingAssets/files.txt", list + "lua/missing.zindle3d|0123\n");
    // Copied after the list was changed, so the tree under assets/ carries the entry without a
    // file as well.
    fs::copy(content.AppData().Path() / "StreamingAssets", content.AppData().Path() / "assets",
             fs::copy_options::recursive);
    BootOnAndroid();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "cannot unpack"));
    // A fetch that fails must not leave an empty or partial file under the listed name.
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/lua/missing.zindle3d"));
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/files.txt"));
}

// The version is learned by running the scripts of the old folder, and the runtime used for that
// query goes on to run the game. The test makes sure that nothing loaded from the old bundles
// remains in use after the extraction.
TEST_F(GameManagerTest, TheFirstStartAfterAnUpgradeRunsTheNewScripts) {
    SetVersion(3);
    content.Write("scripts/Logic/Game.lua",
                  "Game = { edition = 'OLD' }\nfunction Game.OnInitOK() end\n");
    content.Pack();
    Boot();
    ASSERT_EQ(Global("Game.edition").AsString(), "OLD");
    SetVersion(4);
    content.Write("scripts/Logic/Game.lua",
                  "Game = { edition = 'NEW' }\nfunction Game.OnInitOK() end\n");
    content.Pack();
    log.Clear();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_GT(UnpackLines(), 0);
    EXPECT_EQ(Global("Game.edition").AsString(), "NEW");
}

// A repacked edit under an unchanged script version: the folder is kept, as the version rule
// says, and the boot tells once how to get the edit; forgetting the folder's content unpacks it.
TEST_F(GameManagerTest, AFolderUnpackedFromAnotherListIsKeptWithOneLineSayingHowToRefresh) {
    content.Pack();
    Boot();
    content.Write("scripts/Logic/Game.lua",
                  "Game = { edition = 'NEW' }\nfunction Game.OnInitOK() end\n");
    content.Pack();
    log.Clear();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_EQ(UnpackLines(), 0);
    EXPECT_EQ(log.Count("unpacked from another files.txt"), 1);
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Warning, "start with --fresh"));
    EXPECT_EQ(GameManager::UnpackedFromPackagedList(), false);

    // Called while the previous host is still alive; the effect shows at the next boot, which
    // extracts although the script version has not changed.
    GameManager::ForgetUnpackedContent();
    log.Clear();
    Boot();
    EXPECT_GT(UnpackLines(), 0);
    EXPECT_EQ(Global("Game.edition").AsString(), "NEW");
    EXPECT_EQ(GameManager::UnpackedFromPackagedList(), true);
    // The same list in other line endings is the same list.
    const auto list = content.AppData().Read("StreamingAssets/files.txt");
    std::string crlf;
    // An entry "a|1\n" becomes "a|1\r\n", and one more blank line follows at the end. The bytes
    // differ while the entries are equal, so a plain comparison of the two texts would wrongly
    // report another list.
    for (char c : list) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    content.AppData().Write("StreamingAssets/files.txt", crlf + "\r\n");
    log.Clear();
    Boot();
    EXPECT_EQ(UnpackLines(), 0);
    EXPECT_FALSE(log.Contains("unpacked from another files.txt"));
}

// Goes through several ways a bundle can be unusable. Each must be noticed at the start, logged
// with the name of the bundle, and mended by a new extraction within that same start.
TEST_F(GameManagerTest, ADamagedBundleInTheDataFolderIsNamedAndUnpackedAgain) {
    const fs::path bundle = persistent.Path() / "tovrin/lua/lua_logic.zindle3d";
    const std::vector<std::pair<std::string, std::function<void()>>> damages = {
        {"truncated", [&] { fs::resize_file(bundle, fs::file_size(bundle) / 2); }},
        {"zeroed",
         [&] {
             // The size stays the same and only the content is lost, so a check of existence or
             // size would not notice it.
             const auto size = fs::file_size(bundle);
             std::ofstream(bundle, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
         }},
        {"deleted", [&] { fs::remove(bundle); }},
        {"a folder",
         [&] {
             // The file has to go first, because a directory cannot be created where a regular
             // file lies.
             fs::remove(bundle);
             fs::create_directories(bundle);
         }},
    };
    content.Pack();
    for (const auto& [damage, apply] : damages) {
        SCOPED_TRACE(damage);
        // In the first round this boot extracts; in later rounds it starts on the folder that the
        // previous round repaired, so each damage is applied to a working folder.
        Boot();
        ASSERT_TRUE(GameManager::initialize);
        apply();
        log.Clear();
        Boot();
        EXPECT_TRUE(log.Contains(zindle::LogLevel::Error,
                                 "the bundle lua/lua_logic.zindle3d in the data folder cannot be "
                                 "opened"));
        EXPECT_GT(UnpackLines(), 0);
        ASSERT_TRUE(GameManager::initialize);
        // Matters most for the directory case: the extraction has to clear the directory away
        // before it can write the file.
        EXPECT_TRUE(fs::is_regular_file(bundle));
    }
}

// Emptying the data folder through the link would delete the files of the linked folder. The link
// itself must be removed and a real folder put in its place.
TEST_F(GameManagerTest, ALinkedDataFolderIsReplacedAndItsTargetLeftAlone) {
    content.Pack();
    test::TempDir elsewhere;
    elsewhere.Write("keep.txt", "mine");
    fs::create_directory_symlink(elsewhere.Path(), persistent.Path() / "tovrin");
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_EQ(elsewhere.Read("keep.txt"), "mine");
    EXPECT_FALSE(fs::is_symlink(persistent.Path() / "tovrin"));
    EXPECT_TRUE(fs::exists(persistent.Path() / "tovrin/files.txt"));
}

TEST_F(GameManagerTest, ExtractionCutOffHalfWayIsRedoneAtTheNextStart) {
    content.Pack();
    // The host is dropped by the next Boot in the middle of the extraction, like a process that
    // was ended. As files.txt is written last, its absence is what makes the next start begin
    // anew.
    Boot(3);  // stops within the first files
    ASSERT_FALSE(GameManager::initialize);
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/files.txt"));
    log.Clear();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_GT(UnpackLines(), 0);
    EXPECT_TRUE(fs::exists(persistent.Path() / "tovrin/files.txt"));
}

TEST_F(GameManagerTest, ListedPathsThatLeaveTheirFolderAreSkipped) {
    content.Pack();
    const fs::path outside = persistent.Path() / "outside.txt";
    // The source exists on purpose: "../secret.txt" seen from StreamingAssets leads to it, and
    // seen from the data folder leads to the persistent folder, so an unchecked copy would succeed
    // and be noticed below.
    content.AppData().Write("secret.txt", "not content");
    auto list = content.AppData().Read("StreamingAssets/files.txt");
    content.AppData().Write(
        "StreamingAssets/files.txt",
        "../secret.txt|x\n" + outside.string() + "|y\nlua/../../../escape.txt|z\n" + list);
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_FALSE(fs::exists(persistent.Path() / "secret.txt"));
    EXPECT_FALSE(fs::exists(persistent.Path() / "escape.txt"));
    EXPECT_EQ(log.Count("skipping a listed path that leaves its folder"), 3);
}

TEST_F(GameManagerTest, AndroidFetchesPackagedFilesThroughWebRequests) {
    content.Pack();
    // On a phone the packaged content lies inside the application archive under assets/.
    fs::copy(content.AppData().Path() / "StreamingAssets", content.AppData().Path() / "assets",
             fs::copy_options::recursive);
    BootOnAndroid();
    ASSERT_TRUE(GameManager::initialize) << ::testing::PrintToString(log.Texts());
    // The application data path plays the part of the archive, and the part after "!" is the path
    // inside it.
    EXPECT_TRUE(log.Contains("jar:file://" + content.AppData().Str() + "!/assets/files.txt"));
    EXPECT_TRUE(fs::exists(persistent.Path() / "tovrin/lua/lua.zindle3d"));
}

TEST_F(GameManagerTest, TheCreationStepSetsTheDeviceUpAndStartsTheAnimation) {
    content.Pack();
    // Without a packaged list nor a manifest the boot stays on the loading screen.
    fs::remove(content.AppData().Path() / "StreamingAssets/files.txt");
    Boot(1);
    auto& engine = host->Engine();
    EXPECT_EQ(zindle::Application::Of(engine).sleepTimeout(), zindle::SleepTimeout::NeverSleep);
    EXPECT_EQ(zindle::Application::Of(engine).targetFrameRate(), 60);
    auto gameObject = engine.GetScene().Find("GameManager");
    ASSERT_TRUE(gameObject);
    EXPECT_TRUE(engine.GetScene().IsKeptAcrossLoads(*gameObject));
    // The animation shows one frame at a time, each in turn.
    std::set<std::string> shown;
    for (int i = 0; i < 240; ++i) {
        engine.RunFrames(1);
        // Joins the names of the parts active in this frame. Frame 2 alone gives "2", while 1 and
        // 2 together would give "12", so finding the single names in the set proves that each was
        // shown on its own.
        std::string active;
        for (const char* frame : {"1", "2", "3"}) {
            auto part =
                engine.GetScene().Find(std::string("Canvas/LoadingRoot/LoadAnimation/") + frame);
            if (part && part->activeSelf()) active += frame;
        }
        shown.insert(active);
    }
    EXPECT_TRUE(shown.contains("2") && shown.contains("3") && shown.contains("1"))
        << ::testing::PrintToString(shown);
}

TEST_F(GameManagerTest, ResourceInitialisationRunAgainRunsTheGameAgainOnTheSameRuntime) {
    content.Pack();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    auto game = AppFacade::Instance().GetManager<GameManager>(ManagerName::Game);
    // Repeats the last stage of the boot on a living host. Game.lua runs again and its init
    // function is called again, while Main, which belongs to the start of the runtime, must not
    // be.
    game->OnResourceInited();
    host->Engine().RunUntil([&] { return Global("Game.inits").AsInteger() == 2; }, 100);
    EXPECT_EQ(Global("Game.inits").AsInteger(), 2);
    EXPECT_EQ(Global("Game.runs").AsInteger(), 2);
    EXPECT_EQ(Global("mainCalls").AsInteger(), 1);
    EXPECT_EQ(log.Count("Initialize OK!!!"), 2);
}

TEST_F(GameManagerTest, TheScriptVersionCountsOnlyAWholeNumberOfOneOrMore) {
    // The answer is replaced between queries; running "Version" again keeps it.
    content.Write("scripts/Version.lua",
                  "Version = Version or {}\n"
                  "Version.GetVersion = Version.GetVersion or function() return 4 end\n");
    content.Pack();
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    auto game = AppFacade::Instance().GetManager<GameManager>(ManagerName::Game);
    auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    ASSERT_EQ(game->GetTovrinVersion(), 4);
    // An empty answer makes the function return nothing, which counts as 0 like nil, text that is
    // no number, zero and negatives. The string '4' is accepted as 4, and 7 shows that the number
    // is passed on unchanged.
    const std::vector<std::pair<std::string, int>> answers = {
        {"", 0}, {"nil", 0}, {"'x'", 0}, {"0", 0}, {"-2", 0}, {"'4'", 4}, {"7", 7},
    };
    for (const auto& [answer, expected] : answers) {
        SCOPED_TRACE(answer);
        scripts->Host()->DoString("Version.GetVersion = function() return " + answer + " end",
                                  "Test");
        EXPECT_EQ(game->GetTovrinVersion(), expected);
    }
}

TEST_F(GameManagerTest, AScriptErrorAnywhereInTheBootIsReportedAsTheBootsFailure) {
    struct Case {
        const char* file;
        const char* code;
        const char* message;
        bool secondStart;  // the data folder is there: Main runs at the creation step
    };
    // The messages carry the chunk name and line of the error: the failing init function stands on
    // the second line of its script, hence "Logic/Game:2".
    const Case cases[] = {
        {"scripts/Logic/Game.lua", "error('half a game')\n", "Logic/Game:1: half a game", false},
        {"scripts/Logic/Game.lua", "Game = {}\nfunction Game.OnInitOK() error('not ok') end\n",
         "Logic/Game:2: not ok", false},
        {"scripts/Main.lua", "function Main() error('no main today') end\n",
         "Main.lua:1: no main today", false},
        {"scripts/Main.lua", "function Main() error('no main today') end\n",
         "Main.lua:1: no main today", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        content.Write(c.file, c.code);
        content.Pack();
        if (c.secondStart) {
            // The first start extracts; Main fails in it as well.
            Boot(200);
        }
        // The flag is not expected to become true, so the frame limit is what ends this boot.
        Boot(200);
        EXPECT_FALSE(GameManager::initialize);
        // The report belongs to the engine of this boot, so it must be read before the host is
        // reset below.
        const auto* report = zindle::BootReport::Find(host->Engine());
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(report->Failure());
        EXPECT_EQ(report->Failure()->message, c.message);
        EXPECT_NE(report->Failure()->traceback.find("stack traceback:"), std::string::npos);
        // The engine logs it as it logs any exception a callback lets out.
        EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, c.message));
        // The host goes before its folder is deleted. With the folder gone the next case begins as
        // a first start, and the working scripts written back keep this case's error out of the
        // next one.
        host.reset();
        fs::remove_all(persistent.Path());
        content.Write("scripts/Main.lua", "function Main() end\n");
        content.Write("scripts/Logic/Game.lua", "Game = {}\nfunction Game.OnInitOK() end\n");
    }
    content.Pack();
    Boot();
    EXPECT_TRUE(GameManager::initialize);
    // A boot without failure leaves no report, and the failures of the earlier engines do not
    // carry over to the new one.
    EXPECT_EQ(zindle::BootReport::Find(host->Engine()), nullptr);
}

}  // namespace
}  // namespace tovrin
