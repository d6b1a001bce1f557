#include "delivery/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ranges>
#include <set>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "core/NotiConst.h"
#include "core/View.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Scene.h"
#include "platform/system/StoredSettings.h"
#include "platform/ui/Text.h"
#include "script/LuaManager.h"
#include "support/ContentFixture.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// Records every "UpdateMessage" body and every progress text the loading screen shows.
struct MessageLog : IView {
    std::vector<std::string> bodies;
    void OnMessage(const IMessage& message) override {
        bodies.push_back(message.Body().value_or(""));
    }
};

class GameManagerTest : public ::testing::Test {
  protected:
    GameManagerTest() {
        content.Write("scripts/Main.lua", "function Main() mainCalls = (mainCalls or 0) + 1 end\n");
        SetVersion(4);
        content.Write("scripts/Logic/Game.lua",
                      "Game = Game or { inits = 0, runs = 0 }\n"
                      "Game.runs = Game.runs + 1\n"
                      "function Game.OnInitOK() Game.inits = Game.inits + 1 end\n");
        // More script bundles, so an extraction takes several frames.
        for (const char* folder : {"Common", "View", "Controller", "Misc"}) {
            content.Write(std::string("scripts/") + folder + "/Part.lua", "-- part\n");
        }
    }

    void SetVersion(int version) {
        content.Write("scripts/Version.lua", "Version = { GetVersion = function() return " +
                                                 std::to_string(version) + " end }\n");
    }

    /// Starts a process on the packed content and the shared persistent folder, runs it until
    /// the game's entry function was called or `maxFrames` passed.
    void Boot(int maxFrames = 400,
              zindle::RuntimePlatform platform = zindle::RuntimePlatform::LinuxPlayer) {
        host.reset();
        host = std::make_unique<app::GameHost>(
            app::HostFolders{content.AppData().Str(), persistent.Str()}, platform);
        messages = std::make_shared<MessageLog>();
        Controller::Instance().RegisterViewCommand(messages, {NotiConst::UPDATE_MESSAGE});
        host->LoadStartScene();
        progress.clear();
        host->Engine().RunUntil(
            [&] {
                RecordProgress();
                return GameManager::initialize;
            },
            maxFrames);
    }

    void RecordProgress() {
        auto text = host->Engine().GetScene().Find("Canvas/LoadingRoot/TextProgress");
        if (!text) return;
        const std::string shown = text->GetComponent<zindle::ui::Text>()->text();
        if (!shown.empty() && (progress.empty() || progress.back() != shown))
            progress.push_back(shown);
    }

    zindle::lua::ScriptValue Global(const std::string& name) {
        auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        return scripts->Host()->GetGlobal(name);
    }

    std::set<std::string> DataFiles() const {
        std::set<std::string> files;
        const fs::path data = persistent.Path() / "tovrin";
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), data).string());
        }
        return files;
    }

    int UnpackLines() const { return log.Count("正在解包文件:>"); }

    zindle::LogCapture log;
    test::ContentFixture content;
    test::TempDir persistent;
    std::unique_ptr<app::GameHost> host;
    std::shared_ptr<MessageLog> messages;
    std::vector<std::string> progress;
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
    for (const auto& line :
         content.AppData().Read("StreamingAssets/files.txt") | std::views::split('\n')) {
        std::string text(line.begin(), line.end());
        if (!text.empty()) listed.insert(text.substr(0, text.find('|')));
    }
    EXPECT_EQ(DataFiles(), listed);
    const int total = static_cast<int>(listed.size()) - 1;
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
    EXPECT_EQ(Global("Game.inits").AsInteger(), 1);
    EXPECT_EQ(Global("mainCalls").AsInteger(), 1);  // the runtime of the version query is reused
}

TEST_F(GameManagerTest, ClearedUnpackCodeExtractsAgain) {
    content.Pack();
    Boot();
    {
        zindle::StoredSettings settings(persistent.Path() / "settings.json");
        settings.SetInt("UnPackCode", 0);
    }
    log.Clear();
    Boot();
    EXPECT_GT(UnpackLines(), 0);
    ASSERT_TRUE(GameManager::initialize);
}

TEST_F(GameManagerTest, AFolderWhoseScriptsAnswerAnOlderVersionIsReplacedAtEveryStart) {
    SetVersion(3);
    content.Pack();
    Boot();
    log.Clear();
    Boot();
    EXPECT_GT(UnpackLines(), 0);
    ASSERT_TRUE(GameManager::initialize);
}

TEST_F(GameManagerTest, ExtractionEmptiesTheFolderAndSkipsBlankLines) {
    content.Pack();
    auto list = content.AppData().Read("StreamingAssets/files.txt");
    content.AppData().Write("StreamingAssets/files.txt", "\n" + list + "\n\n");
    fs::create_directories(persistent.Path() / "tovrin/old");
    std::ofstream(persistent.Path() / "tovrin/old/stale.txt") << "stale";
    Boot();
    ASSERT_TRUE(GameManager::initialize);
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/old/stale.txt"));
    EXPECT_FALSE(log.Contains(zindle::LogLevel::Error, "cannot unpack"));
}

TEST_F(GameManagerTest, ExtractionCutOffHalfWayIsRedoneAtTheNextStart) {
    content.Pack();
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
    // Requests finish on worker threads, so the frames go on until they have.
    Boot(200000, zindle::RuntimePlatform::Android);
    ASSERT_TRUE(GameManager::initialize) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("jar:file://" + content.AppData().Str() + "!/assets/files.txt"));
    EXPECT_TRUE(fs::exists(persistent.Path() / "tovrin/lua/lua.zindle3d"));
}

}  // namespace
}  // namespace tovrin
