// The version check and the content update, booted for real against a version service and a
// content server on loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/Controller.h"
#include "core/ManagerName.h"
#include "core/NotiConst.h"
#include "core/View.h"
#include "delivery/GameManager.h"
#include "platform/base/Digest.h"
#include "platform/base/Ed25519.h"
#include "platform/base/Log.h"
#include "platform/lua/ScriptHost.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/ui/Text.h"
#include "script/LuaManager.h"
#include "support/ContentFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessageLog.h"
#include "support/SigningKeys.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

using test::MessageLog;

// Boots a real GameHost, often several times in one test, and checks what the version check and
// the content update leave behind. A test writes the settings with Deploy, builds the server's
// list and files with Serve, boots with Start and pumps frames with Run or RunUntil until a log
// line, a message or a static flag shows the outcome. Server handlers run on other threads and
// share replies, files and fault switches with the test through one mutex. Deploy has to come
// before Serve, which reads the packed list. The persistent folder survives Start, so a later boot
// sees earlier downloads.
class DeliveryTest : public ::testing::Test {
  protected:
    DeliveryTest() {
        content.Write("scripts/Main.lua", "function Main() end\n");
        content.Write("scripts/Version.lua",
                      "Version = { GetVersion = function() return 4 end }\n");
        content.Write("scripts/Logic/Game.lua",
                      "function Game_OnInitOK() end\n"
                      "Game = { OnInitOK = function() end }\n");
        versionServer.Server().Get("/version/info",
                                   [this](const httplib::Request& req, httplib::Response& res) {
                                       // The handler parks before it takes the lock, so a held
                                       // request blocks neither the test thread nor another
                                       // handler. The reply is read after the release and is
                                       // whatever versionReply holds by then.
                                       if (holdVersionReply) versionServer.Hold();
                                       std::string reply;
                                       {
                                           std::lock_guard lock(mutex);
                                           versionQuery = req.target;
                                           reply = versionReply;
                                       }
                                       // Set once the query is stored but before the reply goes
                                       // out, so a test that needs the reply delivered must also
                                       // wait for the client's PendingCount to reach 0.
                                       queried = true;
                                       res.set_content(reply, "application/json");
                                   });
        contentServer.Server().Get(R"(/StreamingAssets/(.*))", [this](const httplib::Request& req,
                                                                      httplib::Response& res) {
            const std::string path = req.matches[1];
            std::string body;
            bool stall = false;
            bool cut = false;
            bool slow = false;
            {
                std::lock_guard lock(mutex);
                // Recorded before the lookup, so a request that ends in 404 appears in the list
                // too. The signature test counts on this: an unsigned list still shows a request
                // for files.txt.sig.
                served.push_back(path);
                auto found = files.find(path);
                if (found == files.end()) {
                    res.status = 404;
                    return;
                }
                body = found->second;
                // The switches are copied while the lock is held, because the sleep and the stall
                // further down must run without it; otherwise one slow file would block the test
                // thread and the other requests.
                stall = path == stallPath;
                cut = path == cutPath;
                slow = path == slowPath;
            }
            // A healthy server that takes its time before it answers.
            if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(600));
            if (!stall && !cut) {
                res.set_content(body, "application/octet-stream");
                return;
            }
            // Half the body, then nothing more: the connection stays open and silent (a stall)
            // or closes (a body cut off).
            res.set_content_provider(
                body.size(), "application/octet-stream",
                [this, body, stall](size_t offset, size_t, httplib::DataSink& sink) {
                    // The full size is announced but only half is sent. For a body of 200000 bytes
                    // the first call writes 100000; the next call comes with a nonzero offset and
                    // returns false, which ends the connection short. A stall waits in Hold before
                    // it gets that far.
                    if (offset == 0) {
                        sink.write(body.data(), body.size() / 2);
                        return true;
                    }
                    if (stall) contentServer.Hold();
                    return false;
                });
        });
    }

    ~DeliveryTest() override {
        // The host's requests go first; then the servers, whose handlers write the members
        // below and may still be running for a client that has gone.
        host.reset();
        versionServer.Stop();
        contentServer.Stop();
    }

    /// `more` adds members to the deployment settings: text such as `"key": "value", `.
    void Deploy(bool versionCheck, bool updateMode, const std::string& versionUrl,
                const std::string& more = "") {
        content.Write("config/deployment.json",
                      "{" + more + "\"versionServiceUrl\": \"" + versionUrl +
                          "\", \"versionClientKey\": \"c0ffeec0ffeec0ffeec0ffeec0ffee00\", "
                          "\"versionClientId\": \"0A1B2C3D-0000-4000-8000-00000000ABCD\", "
                          "\"versionRequestTime\": \"1577836800\", \"contentServerUrl\": \"" +
                          contentServer.Url("") +
                          "\", \"versionCheck\": " + (versionCheck ? "true" : "false") +
                          ", \"updateMode\": " + (updateMode ? "true" : "false") + "}");
        // Each call packs again, so settings changed between two boots reach the next Start.
        content.Pack();
    }

    /// A new process on the packed content and the shared persistent folder.
    void Start() {
        // The old host must be gone before the new one is built; a plain assignment would
        // construct the second while the first still lives. The static flag outlives both, and
        // left true it would end the next wait before the boot had done anything.
        host.reset();
        GameManager::initialize = false;
        host = std::make_unique<app::GameHost>(
            app::HostFolders{content.AppData().Str(), persistent.Str()});
        messages = std::make_shared<MessageLog>();
        // Registered before the start scene loads, so messages from the first steps of the boot
        // are kept. Each start gets a fresh log, so Has cannot find a message of an earlier boot.
        Controller::Instance().RegisterViewCommand(messages, {NotiConst::UPDATE_MESSAGE});
        host->LoadStartScene();
    }
    /// Frames of `dt` virtual seconds; between them the real network threads get a moment.
    void Run(double seconds, double dt = 0.1) {
        // Virtual and real time run apart here: Run(9.5) is about 95 frames of 0.1 s, yet needs
        // only some 95 ms of sleep. A test can therefore cross the 10 s fallback quickly, but must
        // not expect much network progress from it.
        for (double t = 0; t < seconds; t += dt) {
            host->Engine().Frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds, double dt = 0.02) {
        // The limit is in virtual seconds: 30 at the default step is about 1500 frames, each with
        // at least 1 ms of sleep. The condition is checked before each frame and once more after
        // the last, so a result produced by the final frame still counts.
        for (double t = 0; t < maxSeconds; t += dt) {
            if (done()) return true;
            host->Engine().Frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::string DataFile(const std::string& relative) const {
        return persistent.Read("tovrin/" + relative);
    }
    /// The server list: the packed list with `extra` files added or replaced (path, served
    /// bytes, listed digest; an empty digest lists the bytes' own). Their lines end in "\r\n".
    void Serve(const std::vector<std::tuple<std::string, std::string, std::string>>& extra) {
        std::lock_guard lock(mutex);
        files.clear();
        std::vector<std::string> lines;
        // The packed list is the base, so a boot on the same package finds its digests equal and
        // only the extras can differ. These lines keep a bare "\n" while the extras end in "\r\n",
        // so one list exercises both endings.
        for (const auto& line : FileLines(content.AppData().Read("StreamingAssets/files.txt"))) {
            const std::string path = line.substr(0, line.find('|'));
            files[path] = content.AppData().Read("StreamingAssets/" + path);
            lines.push_back(line + "\n");
        }
        for (const auto& [path, bytes, digest] : extra) {
            const std::string line =
                path + "|" + (digest.empty() ? zindle::Md5Hex(bytes) : digest) + "\r\n";
            // The bar belongs to the search text, so that a path which is merely the beginning of
            // a longer one does not match that one's line.
            const std::string listedAs = path + "|";
            auto listed = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.starts_with(listedAs);
            });
            // A path already listed has its line replaced in place, which keeps the order of the
            // list; a new path goes to the end. Without the replacement the list would name the
            // file twice with two digests.
            if (files.contains(path) && listed != lines.end()) {
                *listed = line;
            } else {
                lines.push_back(line);
            }
            files[path] = bytes;
        }
        std::string list;
        for (const auto& line : lines) list += line;
        files["files.txt"] = list;
        // Cleared last, so Served reports only requests made after this call.
        served.clear();
    }
    static std::vector<std::string> FileLines(const std::string& list) {
        std::vector<std::string> lines;
        std::string line;
        // A line counts only once its "\n" is seen: "a\nb" gives just "a". Blank lines are
        // dropped, and so is "\r" wherever it stands.
        for (char c : list) {
            if (c == '\n') {
                if (!line.empty()) lines.push_back(line);
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        }
        return lines;
    }
    std::vector<std::string> Served() {
        std::lock_guard lock(mutex);
        return served;
    }
    // Counts over the whole log since the last Clear, across hosts. A test that boots again has to
    // clear the log first or expect the sum.
    int InitCount() const { return log.Count("Initialize OK!!!"); }
    std::string LoadingText() {
        auto text = host->Engine().GetScene().Find("Canvas/LoadingRoot/TextProgress");
        return text ? text->GetComponent<zindle::ui::Text>()->text() : "";
    }

    // Declared first and so destroyed last: it still captures what the servers and the other
    // members log while they go down.
    zindle::LogCapture log;
    test::ContentFixture content;
    test::TempDir persistent;
    test::LoopbackHttpServer versionServer;
    test::LoopbackHttpServer contentServer;
    // Guards the version reply and query, the files, the served list and the three path switches,
    // which handlers touch on server threads. The two atomics stay outside it, because one is read
    // before the lock is taken.
    std::mutex mutex;
    std::string versionReply;
    std::string versionQuery;
    std::atomic<bool> holdVersionReply{false};
    std::atomic<bool> queried{false};
    std::map<std::string, std::string> files;
    std::vector<std::string> served;
    std::string stallPath;
    std::string cutPath;
    std::string slowPath;
    std::unique_ptr<app::GameHost> host;
    std::shared_ptr<MessageLog> messages;
};

// Each reply gets its own boot. One that continues at once must start the game within a second of
// delivery; the others must leave it waiting until the 10 s fallback. In both groups the game
// starts exactly once.
TEST_F(DeliveryTest, VersionRepliesContinueTheBootAtOnceOrLeaveItToTheFallback) {
    struct Case {
        const char* name;
        std::string reply;
        bool continuesAtOnce;
        std::string opened;
    };
    // In these raw strings the doubled backslash reaches the JSON parser as an escaped backslash,
    // so the decoded address still has one before each slash. The expected address has none, so
    // they must be stripped before it is opened. The deeply nested reply carries type 9001, which
    // would wait for the fallback if it were parsed; continuing at once shows that it was rejected
    // whole.
    const std::vector<Case> cases = {
        {"current", R"({"code":"200","msg":"fine","data":{"update_type":9000}})", true, ""},
        {"optional update", R"({"code":"200","msg":"m","data":{"update_type":9002}})", true, ""},
        {"a status given as a number counts as 0",
         R"({"code":200,"msg":"m","data":{"update_type":9001,"update_url":"http://x.test/"}})",
         true, ""},
        {"an error status", R"({"code":"500","msg":"down"})", true, ""},
        {"not JSON at all", "<html>", true, ""},
        {"store address with escaped slashes",
         R"({"code":"200","msg":"m","data":{"update_type":9001,"update_url":"https:\\/\\/store.test\\/app?id=7"}})",
         false, "https://store.test/app?id=7"},
        {"an address of another scheme is only logged",
         R"({"code":"200","msg":"m","data":{"update_type":9001,"update_url":"file:\\/\\/\\/etc\\/passwd"}})",
         false, ""},
        {"an unknown type", R"({"code":"200","msg":"m","data":{"update_type":42}})", false, ""},
        {"a type past int's range is no known type",
         R"({"code":"200","msg":"m","data":{"update_type":1e300}})", false, ""},
        {"a type past int's range below is none either",
         R"({"code":"200","msg":"m","data":{"update_type":-1e300}})", false, ""},
        {"a huge whole type",
         R"({"code":"200","msg":"m","data":{"update_type":99999999999999999999}})", false, ""},
        {"a reply nested past the limit is not JSON",
         R"({"code":"200","msg":"m","data":{"update_type":9001,"x":)" + std::string(10000, '[') +
             std::string(10000, ']') + "}}",
         true, ""},
    };
    Deploy(true, false, versionServer.Url(""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(mutex);
            versionReply = c.reply;
        }
        // Reset for each case. PendingCount is also 0 before the request is sent, so a flag left
        // true by the previous case would end the wait too early.
        queried = false;
        Start();
        // Until the reply is delivered, in steps far smaller than the real time they take, so
        // the 10 s fallback never overtakes the loopback.
        ASSERT_TRUE(test::PollUntil([&] {
            host->Engine().Frame(0.0005);
            return queried.load() &&
                   host->Engine().Service<zindle::HttpClient>().PendingCount() == 0;
        }));
        // One second is far below the fallback, so a start seen here can only come from the reply.
        Run(1);
        EXPECT_EQ(InitCount() == 1, c.continuesAtOnce);
        EXPECT_EQ(zindle::Application::Of(host->Engine()).lastOpenedURL(), c.opened);
        EXPECT_EQ(
            log.Contains("not opening an address that is not http or https: file:///etc/passwd"),
            std::string(c.name).find("only logged") != std::string::npos);
        // Brings the boot past 11 virtual seconds. Waiting cases have now started through the
        // fallback, and for those that started at once the count of 1 shows that the fallback did
        // not start the game again.
        Run(10);
        EXPECT_EQ(InitCount(), 1);
        log.Clear();
    }
    // The query carries the deployment's values; the key never reaches the log.
    std::string query;
    {
        std::lock_guard lock(mutex);
        query = versionQuery;
    }
    // The version code 4 is the number that GetVersion in the fixture's Version.lua returns; key,
    // client id and time come from the settings written by Deploy.
    EXPECT_TRUE(std::regex_match(
        query,
        std::regex(
            R"(/version/info\?game_id=1002&version_code=4&platform=1&key=c0ffee(c0ffee){4}00&cid=0A1B2C3D-0000-4000-8000-00000000ABCD&time=1577836800)")))
        << query;
    // The log was emptied after the last case, so one more boot has to fill it before the absence
    // of the key means anything. The search uses only the beginning of the key, so a shortened one
    // would be found as well.
    Start();
    Run(1);
    EXPECT_FALSE(log.Contains("c0ffeec0ffee"));
}

TEST_F(DeliveryTest, AReplyAfterTwelveSecondsIsIgnoredOnceTheFallbackStartedTheGame) {
    Deploy(true, false, versionServer.Url(""));
    {
        std::lock_guard lock(mutex);
        versionReply = R"({"code":"200","msg":"late","data":{"update_type":9000}})";
    }
    holdVersionReply = true;
    Start();
    // 9.5 s stays just short of the 10 s fallback and the following second crosses it, which pins
    // the limit between 9.5 and about 10.5 s. With two seconds more, the reply is released at
    // about 12.5 s.
    Run(9.5);
    EXPECT_EQ(InitCount(), 0);
    Run(1);
    EXPECT_EQ(InitCount(), 1);
    Run(2);
    versionServer.Release();
    // The reply is delivered, and dropped.
    ASSERT_TRUE(test::PollUntil([&] {
        host->Engine().Frame(0.1);
        return host->Engine().Service<zindle::HttpClient>().PendingCount() == 0;
    }));
    Run(1);
    EXPECT_EQ(InitCount(), 1);

    // No version service at all: the boot continues as soon as the request fails, whenever the
    // network thread reports it, in steps so small that the fallback never comes first.
    Deploy(true, false, test::RefusedUrl(""));
    // The first half left one start in the log; without clearing it the wait below would be over
    // at its first check.
    log.Clear();
    Start();
    EXPECT_TRUE(test::PollUntil([&] {
        host->Engine().Frame(0.0005);
        return InitCount() == 1;
    }));
    Run(1);
    EXPECT_EQ(InitCount(), 1);
}

TEST_F(DeliveryTest, AHostGoneWhileTheServiceHoldsItsVersionRequestLeavesTheNextBootAlone) {
    Deploy(true, false, versionServer.Url(""));
    {
        std::lock_guard lock(mutex);
        versionReply = R"({"code":"200","msg":"late","data":{"update_type":9000}})";
    }
    holdVersionReply = true;
    // Waits with steps of 0.0005 s, so the polling uses up little virtual time and the fallback is
    // still ahead after the 9.5 s that follow.
    const auto held = [&](int count) {
        return test::PollUntil([&] {
            host->Engine().Frame(0.0005);
            return versionServer.HeldCount() == count;
        });
    };
    Start();
    ASSERT_TRUE(held(1));
    // The first host goes with its request still in flight.
    Start();
    // Two held requests mean that the first host's handler is still parked while the second host
    // waits for its own. If the first boot's request or timer could still act, the count after 9.5
    // s would not be 0.
    ASSERT_TRUE(held(2));
    Run(9.5);
    EXPECT_EQ(InitCount(), 0);
    Run(1);
    EXPECT_EQ(InitCount(), 1);
    // Both handlers are still parked as the test ends: they run on once the host is gone and
    // write the fixture's members, which must outlast them.
}

class UpdateTest : public DeliveryTest {
  protected:
    // The first boot runs against a list equal to the package, so each test starts with a filled
    // data folder and a saved list. The checks use EXPECT because the ASSERT macros return from
    // the function, which a constructor does not allow.
    UpdateTest() {
        Deploy(false, true, versionServer.Url(""));
        Serve({});
        Start();
        EXPECT_TRUE(RunUntil([] { return GameManager::initialize; }, 30));
        originalList = DataFile("files.txt");
    }
    std::string originalList;
};

// The boot under test is the one in the constructor. Files that came out of the package already
// match the server's digests, so the list is the single request.
TEST_F(UpdateTest, MatchingDigestsDownloadNothingAndTheListBecomesTheServers) {
    EXPECT_EQ(Served(), (std::vector<std::string>{"files.txt"}));
    EXPECT_TRUE(messages->Has("更新完成!!"));
    EXPECT_EQ(DataFile("files.txt"), files["files.txt"]);
}

TEST_F(UpdateTest, OnlyTheFilesWhoseDigestsDifferAreDownloaded) {
    persistent.Write("tovrin/extra/b.txt", "old b");
    std::string upper = zindle::Md5Hex("upper c");
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Three reasons to download: a.txt is missing, b.txt holds other bytes, and c.txt is missing
    // and listed with its digest in capitals. Were digests compared by case, the good download of
    // c.txt would be refused and the boot would stop.
    Serve({{"extra/a.txt", "new a", ""},
           {"extra/b.txt", "new b", ""},
           {"extra/c.txt", "upper c", upper}});
    const auto untouched = fs::last_write_time(persistent.Path() / "tovrin/lua/lua.zindle3d");
    Start();
    ASSERT_TRUE(RunUntil([] { return GameManager::initialize; }, 30));
    EXPECT_EQ(DataFile("extra/a.txt"), "new a");
    EXPECT_EQ(DataFile("extra/b.txt"), "new b");
    // Sorted before comparing, so the test does not depend on the order in which the files are
    // fetched.
    auto served = Served();
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served,
              (std::vector<std::string>{"extra/a.txt", "extra/b.txt", "extra/c.txt", "files.txt"}));
    EXPECT_EQ(DataFile("extra/c.txt"), "upper c");
    EXPECT_EQ(fs::last_write_time(persistent.Path() / "tovrin/lua/lua.zindle3d"), untouched);
    EXPECT_EQ(DataFile("files.txt"), files["files.txt"]);
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/extra/a.txt.download"));
}

TEST_F(UpdateTest, AServerSlowToAnswerIsNoStallHoweverFastGameTimeRuns) {
    Deploy(false, true, versionServer.Url(""));
    Serve({{"extra/a.txt", "new a", ""}});
    {
        std::lock_guard lock(mutex);
        slowPath = "extra/a.txt";
    }
    Start();
    // Frames of a whole second of game time: 30 of them pass long before the answer comes.
    EXPECT_TRUE(test::PollUntil([&] {
        host->Engine().Frame(1.0);
        return GameManager::initialize || !host->BootStopReason().empty();
    }));
    EXPECT_TRUE(GameManager::initialize) << host->BootStopReason();
    EXPECT_EQ(DataFile("extra/a.txt"), "new a");
}

TEST_F(UpdateTest, AnUpdatedScriptBundleRunsAtTheStartThatFetchedIt) {
    test::ContentFixture updated;
    updated.Write("scripts/Main.lua", "function Main() end\n");
    updated.Write("scripts/Version.lua", "Version = { GetVersion = function() return 4 end }\n");
    updated.Write("scripts/Logic/Game.lua",
                  "Game = { OnInitOK = function() updatedGameStarted = true end }\n");
    updated.Pack();
    const std::string bundle = updated.AppData().Read("StreamingAssets/lua/lua_logic.zindle3d");
    ASSERT_FALSE(bundle.empty());
    // If the new bundle equalled the installed one, nothing would be downloaded and the rest would
    // prove nothing.
    ASSERT_NE(bundle, DataFile("lua/lua_logic.zindle3d"));
    Serve({{"lua/lua_logic.zindle3d", bundle, ""}});
    Start();
    ASSERT_TRUE(RunUntil([] { return GameManager::initialize; }, 30));
    EXPECT_EQ(DataFile("lua/lua_logic.zindle3d"), bundle);
    EXPECT_EQ(Served(), (std::vector<std::string>{"files.txt", "lua/lua_logic.zindle3d"}));
    auto scripts = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    // Only the new Game.OnInitOK sets this global, so the scripts must have been loaded after the
    // bundle was replaced, within the same boot.
    EXPECT_TRUE(scripts->Host()->GetGlobal("updatedGameStarted").AsBool());
}

TEST_F(UpdateTest, AFailedUpdateStopsTheBootShowingTheFileAndKeepsTheOldFileAndList) {
    struct Case {
        const char* name;
        std::vector<std::tuple<std::string, std::string, std::string>> extra;
        std::string failedFile;
        std::string why;
    };
    // Downloads silent for a second of wall time fail.
    Deploy(false, true, versionServer.Url(""), "\"downloadStallSeconds\": 1, ");
    // Far longer than the name of a single file may be, so the failure comes from the local file
    // system although the server answers normally.
    const std::string longName = "extra/" + std::string(5000, 'n');
    // The stall goes first: the server holds its connection open until released.
    const std::vector<Case> cases = {
        {"a stalled download",
         {{"extra/b.txt", std::string(200000, 'x'), ""}},
         "extra/b.txt",
         "the download of extra/b.txt stalled"},
        {"a body cut off",
         {{"extra/b.txt", std::string(200000, 'x'), ""}},
         "extra/b.txt",
         "the download of extra/b.txt failed"},
        {"a digest mismatch",
         {{"extra/b.txt", "tampered", std::string(32, 'a')}},
         "extra/b.txt",
         "does not match its listed digest"},
        {"a missing file", {{"extra/b.txt", "", ""}}, "extra/b.txt", "HTTP error 404"},
        {"a name too long for the file system",
         {{longName, "x", ""}},
         longName,
         "File name too long"},
        {"a missing list", {}, "", "cannot fetch its list"},
    };
    // A case plants an old b.txt, serves a broken update and waits for the stop. Afterwards the
    // old file and the old list must be unchanged: a list saved too early would make the next boot
    // believe that the update was complete.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        persistent.Write("tovrin/extra/b.txt", "old b");
        Serve(c.extra);
        {
            std::lock_guard lock(mutex);
            // Erased after Serve has built the list, so the file is listed but answers 404. Both
            // switches are assigned for each case, which also turns off the fault of the case
            // before.
            if (name == "a missing file") files.erase("extra/b.txt");
            if (name == "a missing list") files.erase("files.txt");
            stallPath = name == "a stalled download" ? "extra/b.txt" : "";
            cutPath = name == "a body cut off" ? "extra/b.txt" : "";
        }
        Start();
        // The stall limit runs on the wall clock, so the frames go on for real time.
        EXPECT_TRUE(test::PollUntil([&] {
            host->Engine().Frame(0.25);
            return !host->BootStopReason().empty();
        }));
        EXPECT_NE(host->BootStopReason().find(c.why), std::string::npos) << host->BootStopReason();
        EXPECT_TRUE(messages->Has("更新失败!>" + c.failedFile));
        EXPECT_EQ(LoadingText(), "更新失败!>" + c.failedFile);
        // More frames after the stop, to see that the boot does not resume by itself.
        Run(1);
        EXPECT_FALSE(GameManager::initialize);
        EXPECT_EQ(DataFile("extra/b.txt"), "old b");
        EXPECT_EQ(DataFile("files.txt"), originalList);
        EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/extra/b.txt.download"));
        // The host goes first, so no client is left when the stalled handler is let go; the server
        // is then free for the next case.
        host.reset();
        contentServer.Release();
        log.Clear();
    }
}

TEST_F(UpdateTest, ListedPathsThatLeaveTheFolderAreSkipped) {
    // The data folder is the tovrin folder inside the persistent one, so the first path would land
    // directly beside it. Both entries are skipped without a request and the boot still completes.
    Serve({{"../escaped.txt", "evil", ""}, {"/tmp/absolute.txt", "evil", ""}});
    Start();
    ASSERT_TRUE(RunUntil([] { return GameManager::initialize; }, 30));
    EXPECT_FALSE(fs::exists(persistent.Path() / "escaped.txt"));
    EXPECT_EQ(log.Count("skipping a listed path that leaves its folder"), 2);
    EXPECT_EQ(Served(), (std::vector<std::string>{"files.txt"}));
}

TEST_F(UpdateTest, AnUpdateKilledMidDownloadIsRepairedByTheNextStart) {
    // The extras are appended in this order and the checks expect a.txt to be complete while b.txt
    // hangs. That leaves a half-done update: one new file, one missing and the old list.
    Serve({{"extra/a.txt", "new a", ""}, {"extra/b.txt", std::string(100000, 'b'), ""}});
    {
        std::lock_guard lock(mutex);
        stallPath = "extra/b.txt";
    }
    Start();
    ASSERT_TRUE(RunUntil(
        [&] {
            return messages->Has("downloading>>" +
                                 contentServer.Url("/StreamingAssets/extra/b.txt")) ||
                   log.Contains("extra/b.txt?v=");
        },
        10));
    Run(1);
    // The process ends in the middle of the second download.
    host.reset();
    contentServer.Release();
    // The list is replaced only after the files it names are in place. The old list shows that the
    // update did not finish, and the partial b.txt never appears under its final name.
    EXPECT_EQ(DataFile("files.txt"), originalList);
    EXPECT_EQ(DataFile("extra/a.txt"), "new a");
    EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/extra/b.txt"));

    {
        std::lock_guard lock(mutex);
        stallPath.clear();
        served.clear();
    }
    Start();
    ASSERT_TRUE(RunUntil([] { return GameManager::initialize; }, 30));
    EXPECT_EQ(DataFile("extra/b.txt"), std::string(100000, 'b'));
    // a.txt is not fetched again, because its bytes already match the listed digest; the repair
    // costs only the file that was cut off.
    EXPECT_EQ(Served(), (std::vector<std::string>{"files.txt", "extra/b.txt"}));
    EXPECT_EQ(DataFile("files.txt"), files["files.txt"]);
}

// A deployment with a public key takes only lists that key signed.
class SignedUpdateTest : public DeliveryTest {
  protected:
    // The order matters: Serve empties the files, an earlier signature included, and SignList
    // signs the bytes that Serve has just built.
    SignedUpdateTest() {
        DeployKey(test::ReleaseKey().publicKeyBase64);
        Serve({});
        SignList(test::ReleaseKey().pem);
        Start();
        EXPECT_TRUE(RunUntil([] { return GameManager::initialize; }, 30));
        originalList = DataFile("files.txt");
    }
    void DeployKey(const std::string& publicKey) {
        Deploy(false, true, versionServer.Url(""), "\"updatePublicKey\": \"" + publicKey + "\", ");
    }
    void SignList(const std::string& pem) {
        std::lock_guard lock(mutex);
        files["files.txt.sig"] = zindle::Ed25519PrivateKey::FromPem(pem)->Sign(files["files.txt"]);
    }
    std::string originalList;
};

TEST_F(SignedUpdateTest, OnlyAListSignedByTheDeployedKeyIsFollowed) {
    struct Case {
        const char* name;
        std::string signer;  // the PEM key that signs the served list; empty: no signature
        bool tampered;       // a line added to the list after signing
        std::string deployedKey;
    };
    const std::string release = test::ReleaseKey().pem;
    const std::string deployed = test::ReleaseKey().publicKeyBase64;
    // The accepted case stands last on purpose: it creates the extra folder and replaces the saved
    // list, and the refused cases check that neither has happened. The unusable key comes with a
    // properly signed list, which shows that such a key leads to refusal and does not switch the
    // check off.
    const std::vector<Case> cases = {
        {"unsigned", "", false, deployed},
        {"tampered", release, true, deployed},
        {"signed by another key", test::StrangerKeyPem(), false, deployed},
        {"a deployed key that is no key", release, false, "bm90IGEga2V5"},
        {"signed", release, false, deployed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeployKey(c.deployedKey);
        Serve({{"extra/a.txt", "new a", ""}});
        if (!c.signer.empty()) SignList(c.signer);
        if (c.tampered) {
            std::lock_guard lock(mutex);
            // The added line carries the right digest for the file served with it, so the digest
            // check would pass and only the signature can reveal the change.
            files["files.txt"] += "extra/b.txt|" + zindle::Md5Hex("evil") + "\n";
            files["extra/b.txt"] = "evil";
        }
        Start();
        // Compared as a std::string, since two char pointers would be compared by address.
        const bool accepted = c.name == std::string("signed");
        ASSERT_TRUE(RunUntil(
            [&] { return GameManager::initialize || messages->Has("更新失败!>files.txt"); }, 30));
        EXPECT_EQ(GameManager::initialize, accepted);
        EXPECT_EQ(log.Count("refusing the update list"), accepted ? 0 : 1);
        auto served = Served();
        std::sort(served.begin(), served.end());
        if (accepted) {
            EXPECT_EQ(served,
                      (std::vector<std::string>{"extra/a.txt", "files.txt", "files.txt.sig"}));
            EXPECT_EQ(DataFile("extra/a.txt"), "new a");
            EXPECT_EQ(DataFile("files.txt"), files["files.txt"]);
        } else {
            // Only the list and its signature are requested: the refusal comes before any listed
            // file is fetched.
            EXPECT_EQ(served, (std::vector<std::string>{"files.txt", "files.txt.sig"}));
            EXPECT_FALSE(fs::exists(persistent.Path() / "tovrin/extra"));
            EXPECT_EQ(DataFile("files.txt"), originalList);
        }
        log.Clear();
    }
}

}  // namespace
}  // namespace tovrin
