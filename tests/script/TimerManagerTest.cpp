/*
 * Drives the timer manager with a component that counts its ticks, both through engine time and by
 * calling Run directly. Entries are shared between test and manager, so the tests read an entry's
 * own count and flags after the manager has worked on it. An entry must be listed before it can be
 * paused, resumed or removed.
 */
#include "script/TimerManager.h"

#include <gtest/gtest.h>

#include "support/SystemFixture.h"

namespace tovrin {
namespace {

// The manager ticks targets through ITimerBehaviour; being a Behaviour as well lets this one sit
// on the scene object and be held by a handle.
class Ticked : public zindle::Behaviour, public ITimerBehaviour {
  public:
    void TimerUpdate() override { ++ticks; }
    int ticks = 0;
};

class TimerManagerTest : public test::SystemFixture {
  protected:
    void SetUp() override {
        auto host = MakeHostObject();
        timers = host->AddComponent<TimerManager>();
        target = host->AddComponent<Ticked>();
    }
    std::shared_ptr<TimerInfo> Entry() { return std::make_shared<TimerInfo>("Ticked", target); }

    zindle::Handle<TimerManager> timers;
    zindle::Handle<Ticked> target;
};

TEST_F(TimerManagerTest, TicksFromTheFirstFrameEveryTwoSeconds) {
    auto entry = Entry();
    timers->AddTimerEvent(entry);
    // Adding the same entry again must not make it tick twice per interval.
    timers->AddTimerEvent(entry);
    ASSERT_EQ(timers->Entries().size(), 1u);
    engine().Frame(1.0 / 60);
    EXPECT_EQ(target->ticks, 1);
    EXPECT_FLOAT_EQ(timers->GetInterval(), 2.0f);
    // One tick came with the first frame; two more fall due after about 2 and 4 seconds, giving 3.
    // The extra 0.05 absorbs frame rounding.
    engine().RunSeconds(4.05);
    EXPECT_EQ(target->ticks, 3);
    EXPECT_EQ(entry->tick, 3);

    timers->StopTimer();
    engine().RunSeconds(4);
    EXPECT_EQ(target->ticks, 3);
}

TEST_F(TimerManagerTest, PausedEntriesKeepTheirPlaceAndRemovedOnesGo) {
    auto paused = Entry();
    auto removed = Entry();
    timers->AddTimerEvent(paused);
    timers->AddTimerEvent(removed);
    timers->StopTimerEvent(paused);
    timers->RemoveTimerEvent(removed);
    // Run makes one pass at once, without waiting for the interval. After it the paused entry is
    // still listed and the removed one is gone.
    timers->Run();
    EXPECT_EQ(target->ticks, 0);
    EXPECT_EQ(paused->tick, 0);
    ASSERT_EQ(timers->Entries().size(), 1u);
    EXPECT_EQ(timers->Entries()[0], paused);

    timers->ResumeTimerEvent(paused);
    timers->Run();
    EXPECT_EQ(paused->tick, 1);
}

TEST_F(TimerManagerTest, UnlistedEntriesAndTargetsThatCannotTickAreLeftAlone) {
    auto unlisted = Entry();
    timers->StopTimerEvent(unlisted);
    timers->RemoveTimerEvent(unlisted);
    // An entry outside the list is not touched, so its flags stay false and it could still be
    // added later.
    EXPECT_FALSE(unlisted->stop);
    EXPECT_FALSE(unlisted->delete_);

    // TimerManager is a component but no tick receiver, so the entry is refused when it is added,
    // not at the first tick.
    auto wrongKind = std::make_shared<TimerInfo>("Timers", timers);
    timers->AddTimerEvent(wrongKind);
    EXPECT_TRUE(timers->Entries().empty());
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "cannot receive timer ticks"));
}

}  // namespace
}  // namespace tovrin
