/*
 * Tests the queue that carries work from any thread to the one that calls RunPending. Post only
 * stores an action; RunPending runs those stored when it begins, in order, and returns how many it
 * ran. The dispatcher is used alone first, where the test decides when to run, and finally
 * attached to an engine, which runs it once per frame.
 */
#include "platform/scene/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace zindle {

TEST(MainThreadDispatcherTest, RunsQueuedActionsInOrderOnlyWhenAsked) {
    MainThreadDispatcher dispatcher;
    std::vector<int> ran;
    dispatcher.Post([&] { ran.push_back(1); });
    dispatcher.Post([&] { ran.push_back(2); });
    // An empty action is dropped at once and does not count as pending.
    dispatcher.Post(nullptr);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(dispatcher.PendingCount(), 2u);

    EXPECT_EQ(dispatcher.RunPending(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(dispatcher.RunPending(), 0u);
}

TEST(MainThreadDispatcherTest, ActionsPostedWhileRunningWaitForTheNextRun) {
    MainThreadDispatcher dispatcher;
    std::vector<std::string> ran;
    dispatcher.Post([&] {
        ran.push_back("first");
        // If this ran in the same call, an action that keeps posting itself would never let
        // RunPending return.
        dispatcher.Post([&] { ran.push_back("posted by first"); });
    });
    dispatcher.Post([&] { ran.push_back("second"); });

    EXPECT_EQ(dispatcher.RunPending(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(dispatcher.PendingCount(), 1u);
    dispatcher.RunPending();
    EXPECT_EQ(ran.back(), "posted by first");
}

TEST(MainThreadDispatcherTest, ActionsFromManyThreadsAllRunOnceOnTheRunningThread) {
    MainThreadDispatcher dispatcher;
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    // One slot per posted action, 4 * 250 in all, so a lost or doubled action shows up as a count
    // other than 1.
    std::vector<int> counts(kThreads * kEach, 0);
    std::vector<std::thread::id> runners;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                int slot = t * kEach + i;
                // The slot has to be copied too, since it is gone when the action runs. The
                // vectors need no lock: the actions touching them run only on the thread calling
                // RunPending.
                dispatcher.Post([&, slot] {
                    ++counts[slot];
                    runners.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    // Run while the posters are still busy, so posting and running overlap.
    std::size_t ran = 0;
    while (ran < counts.size()) {
        ran += dispatcher.RunPending();
        if (ran < counts.size()) std::this_thread::yield();
    }
    // Every action has been run by now, so the threads have no posts left to make and only need to
    // be joined before they are destroyed.
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(dispatcher.RunPending(), 0u);

    for (int count : counts) ASSERT_EQ(count, 1);
    for (auto id : runners) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadDispatcherTest, AThrowingActionIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    MainThreadDispatcher dispatcher;
    bool after = false;
    dispatcher.Post([] { throw std::runtime_error("boom"); });
    dispatcher.Post([&] { after = true; });

    // The action that threw is counted as run and is not queued again.
    EXPECT_EQ(dispatcher.RunPending(), 2u);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "main-thread action failed: boom"));
}

TEST(MainThreadDispatcherTest, DestroyingDropsQueuedActionsUnrunAndFreesWhatTheyHold) {
    auto held = std::make_shared<int>(7);
    bool ran = false;
    {
        MainThreadDispatcher dispatcher;
        dispatcher.Post([held, &ran] { ran = true; });
        // One reference is the test's own and one belongs to the queued action, so the drop to 1
        // afterwards shows that the action was destroyed.
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(held.use_count(), 1);
}

namespace {

// Marks the place of Update in the journal, so that dispatched actions can be seen to come before
// it. The pointer has to be set before the first frame, as Update uses it unchecked.
class UpdateNoter : public Behaviour {
  public:
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back("Update"); }
};

}  // namespace

TEST(MainThreadDispatcherTest, OnAnEngineItRunsInTheInputPhaseOfEachFrame) {
    Engine engine;
    std::vector<std::string> journal;
    auto object = SceneObject::Create("Noter");
    object->AddComponent<UpdateNoter>()->journal = &journal;
    // Gets the first frame out of the way, so the action below runs in frame 2.
    engine.Frame(1.0 / 60);
    journal.clear();
    {
        // Built on an engine, the dispatcher hooks itself into the frame; the test never calls
        // RunPending here.
        MainThreadDispatcher dispatcher(engine);
        dispatcher.Post([&] {
            journal.push_back("action in frame " + std::to_string(engine.GetTime().frameCount()));
            dispatcher.Post([&] { journal.push_back("posted by the action"); });
        });
        EXPECT_TRUE(journal.empty());
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
        EXPECT_EQ(journal, (std::vector<std::string>{"action in frame 2", "Update",
                                                     "posted by the action", "Update"}));
    }
    // The hook went with the dispatcher.
    journal.clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"Update"}));
}

}  // namespace zindle
