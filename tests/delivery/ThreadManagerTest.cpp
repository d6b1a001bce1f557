// The worker thread's task queue, reached from the scripts.

#include "delivery/ThreadManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/Util.h"

#include "platform/scene/MainThreadDispatcher.h"
#include "script/bindings/BindingFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace tovrin {
namespace {

using zindle::lua::ScriptValue;

// Drives the ThreadManager's worker from scripts and from C++ and checks reports, failures,
// cancellation and the limits on download targets. The component is added to the host object, a
// frame starts its worker, and AddEvent hands it tasks. Results come back through the main thread
// dispatcher, so a test polls for them. The queue is static and shared with the worker, so its
// lock is held while a test looks at it.
class ThreadManagerTest : public test::BindingFixture {};

TEST_F(ThreadManagerTest, ScriptTasksRunOnTheWorkerAndTheirReportsReachTheScriptsOnTheMainThread) {
    auto threads = hostObject->AddComponent<ThreadManager>();
    scripts.SetGlobal("threads", ScriptValue::FromHandle(threads));
    engine().Frame(1.0 / 60);
    // The unknown task has no callback and must not disturb the next one. The extract task reports
    // under the name UpdateDownload with no parameter, so the single entry expected is
    // "UpdateDownload:nil".
    Eval(
        "reports = {} "
        "threads:AddEvent({Key = 'Unknown'}, nil) "
        "threads:AddEvent({Key = 'UpdateExtract', evParams = {'a', 'b'}}, "
        "function(name, param) reports[#reports + 1] = name .. ':' .. tostring(param) end)");
    auto& dispatcher = engine().Service<zindle::MainThreadDispatcher>();
    ASSERT_TRUE(test::PollUntil([&] { return scripts.GetGlobal("reports").AsArray().size() == 1; },
                                &dispatcher));
    EXPECT_EQ(scripts.GetGlobal("reports").AsArray()[0].AsString(), "UpdateDownload:nil");
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Warning, "Thread evParams: >>2"));
    // A task that fails is logged and the worker goes on.
    ThreadEvent broken;
    // The event has no evParams, so the download lacks its address and target. The error must
    // reach the log and the event must leave the queue.
    broken.Key = "UpdateDownload";
    threads->AddEvent(broken, nullptr);
    ASSERT_TRUE(test::PollUntil(
        [&] { return log.Contains(zindle::LogLevel::Error, "UpdateDownload needs"); }));
    {
        std::lock_guard lock(ThreadManager::m_lockObject);
        EXPECT_TRUE(ThreadManager::events.empty());
    }
}

TEST_F(ThreadManagerTest, NothingOfACancelledDownloadAppearsOnceTheCallersFileIsRemoved) {
    test::LoopbackHttpServer server;
    server.Server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("the body", "application/octet-stream");
    });
    auto threads = hostObject->AddComponent<ThreadManager>();
    engine().Frame(1.0 / 60);
    // Downloads write only into the data folder.
    const std::filesystem::path folder = Util::DataPath();
    std::filesystem::create_directories(folder);
    const auto target = folder / "file.download";
    ThreadEvent download;
    download.Key = "UpdateDownload";
    download.evParams = {server.Url("/file"), target.string()};
    // Cancelled while still queued, or at once after the worker started it.
    threads->AddEvent(download, nullptr);
    threads->CancelDownload();
    // The order is the point of the test: once CancelDownload has returned, nothing may write the
    // target again, or the removed file would come back. Removing a file that does not exist is no
    // error here.
    std::filesystem::remove(target);
    // Long enough for a download the cancel missed to land.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(folder / "file.download.part"));
}

TEST_F(ThreadManagerTest, DownloadTargetsOutsideTheDataFolderAreRefused) {
    namespace fs = std::filesystem;
    test::LoopbackHttpServer server;
    server.Server().Get("/f", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("payload", "application/octet-stream");
    });
    auto threads = hostObject->AddComponent<ThreadManager>();
    scripts.SetGlobal("threads", ScriptValue::FromHandle(threads));
    scripts.SetGlobal("url", ScriptValue(server.Url("/f")));
    engine().Frame(1.0 / 60);  // the worker starts
    const fs::path data = Util::DataPath();
    fs::create_directories(data);
    // The second and third paths begin with the data folder but climb out of it: sub/../../up2.bin
    // goes into sub, back, and up once more. The folder sub does not exist yet, so the refusal
    // cannot depend on it. The data folder itself and a relative path are refused as well.
    const std::string targets[] = {
        (persistentData.Path() / "outside.bin").string(), (data / ".." / "up.bin").string(),
        (data / "sub/../../up2.bin").string(), data.string(), "relative.bin"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        log.Clear();
        scripts.SetGlobal("target", ScriptValue(target));
        Eval("threads:AddEvent({Key = 'UpdateDownload', evParams = {url, target}}, nil)");
        // Checked without polling, so the refusal has to happen inside AddEvent on the calling
        // thread, before the task is queued.
        EXPECT_TRUE(log.Contains(zindle::LogLevel::Error,
                                 "skipping a download target that leaves its folder: " + target));
        std::lock_guard lock(ThreadManager::m_lockObject);
        EXPECT_TRUE(ThreadManager::events.empty());
    }
    // One inside still downloads; the refused ones were never written.
    const std::string inside = (data / "sub" / "in.bin").string();
    fs::create_directories(data / "sub");
    scripts.SetGlobal("target", ScriptValue(inside));
    Eval("threads:AddEvent({Key = 'UpdateDownload', evParams = {url, target}}, nil)");
    // Waits first until the worker has taken the task, then until the file is there. Files from
    // refused targets are looked for only after this later download has landed.
    ASSERT_TRUE(test::PollUntil([&] { return threads->CurrentDownload().file == inside; }));
    ASSERT_TRUE(test::PollUntil([&] { return fs::exists(inside); }));
    EXPECT_FALSE(fs::exists(persistentData.Path() / "outside.bin"));
    EXPECT_FALSE(fs::exists(persistentData.Path() / "up.bin"));
}

}  // namespace
}  // namespace tovrin
