// The worker thread's task queue, reached from the scripts.

#include "delivery/ThreadManager.h"

#include <gtest/gtest.h>

#include "platform/scene/MainThreadDispatcher.h"
#include "script/bindings/BindingFixture.h"
#include "support/LoopbackHttpServer.h"

namespace tovrin {
namespace {

using zindle::lua::ScriptValue;

// Queues tasks for the worker thread from Lua and from C++, then waits for their effects. The
// component is handed to the scripts as a global, and a task's report returns through the
// main-thread dispatcher to the Lua callback, which collects it in a table the test reads.
class ThreadManagerTest : public test::BindingFixture {};

TEST_F(ThreadManagerTest, ScriptTasksRunOnTheWorkerAndTheirReportsReachTheScriptsOnTheMainThread) {
    auto threads = hostObject->AddComponent<ThreadManager>();
    scripts.SetGlobal("threads", ScriptValue::FromHandle(threads));
    engine().Frame(1.0 / 60);
    // The unknown key comes first and has no callback, so the single report shows the worker got
    // past it.
    Eval(
        "reports = {} "
        "threads:AddEvent({Key = 'Unknown'}, nil) "
        "threads:AddEvent({Key = 'UpdateExtract', evParams = {'a', 'b'}}, "
        "function(name, param) reports[#reports + 1] = name .. ':' .. tostring(param) end)");
    auto& dispatcher = engine().Service<zindle::MainThreadDispatcher>();
    // The dispatcher is passed along because the report has to run on this waiting thread.
    ASSERT_TRUE(test::PollUntil([&] { return scripts.GetGlobal("reports").AsArray().size() == 1; },
                                &dispatcher));
    EXPECT_EQ(scripts.GetGlobal("reports").AsArray()[0].AsString(), "UpdateDownload:nil");
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Warning, "Thread evParams: >>2"));
    // A task that fails is logged and the worker goes on.
    ThreadEvent broken;
    broken.Key = "UpdateDownload";
    threads->AddEvent(broken, nullptr);
    ASSERT_TRUE(test::PollUntil(
        [&] { return log.Contains(zindle::LogLevel::Error, "UpdateDownload needs"); }));
    {
        // The queue is static and shared with the worker, so it is read under its lock.
        std::lock_guard lock(ThreadManager::m_lockObject);
        EXPECT_TRUE(ThreadManager::events.empty());
    }
}

}  // namespace
}  // namespace tovrin
